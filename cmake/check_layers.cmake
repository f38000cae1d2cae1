# Fails when a file of a module includes a module it may not (see layers.cmake).
# Run as: cmake -DSOURCE_DIR=<root> [-DSTAMP=<file>] -P check_layers.cmake
include(${SOURCE_DIR}/cmake/layers.cmake)

set(modules "")
foreach(entry ${TESMO_LAYERS})
  string(REGEX REPLACE "=.*" "" module "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" allowed "${entry}")
  string(REPLACE " " ";" allowed "${allowed}")
  set(allowed_${module} ${module} ${allowed})
  list(APPEND modules ${module})
endforeach()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
  ${SOURCE_DIR}/shared/*.h ${SOURCE_DIR}/shared/*.cpp
  ${SOURCE_DIR}/scene3d/*.h ${SOURCE_DIR}/scene3d/*.cpp
  ${SOURCE_DIR}/runner/*.h ${SOURCE_DIR}/runner/*.cpp
  ${SOURCE_DIR}/host/*.h ${SOURCE_DIR}/host/*.cpp)

set(faults "")
foreach(file ${files})
  # The module is the longest listed folder that holds the file.
  get_filename_component(folder ${file} DIRECTORY)
  set(module "")
  foreach(candidate ${modules})
    string(LENGTH "${candidate}" length)
    string(LENGTH "${module}" best)
    if((folder STREQUAL candidate OR folder MATCHES "^${candidate}/") AND length GREATER best)
      set(module ${candidate})
    endif()
  endforeach()
  if(module STREQUAL "")
    list(APPEND faults "${file}: its folder is no module of the layer table")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    if(NOT included MATCHES "/")
      continue()
    endif()
    set(ok FALSE)
    foreach(prefix ${allowed_${module}})
      if(included MATCHES "^${prefix}/")
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      list(APPEND faults "${file}: module ${module} may not include \"${included}\"")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layer check failed:\n  ${text}\nSee cmake/layers.cmake.")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
