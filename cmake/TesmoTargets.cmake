# Helpers that give every target of ours the same flags and layout.
# The repository root is the include root: #include "platform/endpoint.h".

function(tesmo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# tesmo_module(NAME <target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
function(tesmo_module)
  cmake_parse_arguments(M "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_target_properties(${M_NAME} PROPERTIES AUTOMOC ON)
  tesmo_warnings(${M_NAME})
endfunction()

# tesmo_program(NAME <exe> SOURCES ... [DEPS ...])
function(tesmo_program)
  cmake_parse_arguments(P "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${P_NAME} ${P_SOURCES})
  target_link_libraries(${P_NAME} PRIVATE ${P_DEPS})
  set_target_properties(${P_NAME} PROPERTIES AUTOMOC ON)
  tesmo_warnings(${P_NAME})
endfunction()

# Test programs carry line tables only (file and line in every backtrace and
# sanitizer report, no variables): that compiles them about a quarter faster.
# TESMO_TEST_FULL_DEBUG_INFO=ON keeps full debug information for a debugger.
function(tesmo_test_debug_info target)
  if(NOT TESMO_TEST_FULL_DEBUG_INFO)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
  endif()
endfunction()

# tesmo_test(NAME <exe> SOURCES ... [DEPS ...] [GUI] [SERIAL])
# GUI tests need a display (OpenGL); the test command runs them under xvfb-run.
# SERIAL: the tests move the display's one pointer and wait where it rests,
# so none runs beside them.
# The others paint, if at all, into images, and run on Qt's offscreen platform
# so they need no X server.
function(tesmo_test)
  cmake_parse_arguments(T "GUI;SERIAL" "NAME" "SOURCES;DEPS" ${ARGN})
  if(T_GUI AND NOT TESMO_GUI_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    TESMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TESMO_BIN_DIR="${TESMO_BIN_DIR}")
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tesmo_warnings(${T_NAME})
  tesmo_test_debug_info(${T_NAME})
  set(labels unit)
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(T_GUI)
    set(labels gui)
    set(environment "")
  endif()
  # The GUI tests share one X display and its pointer; a test that rests the
  # pointer on a window (hints, hover) runs alone.
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${labels}" TIMEOUT 120 RUN_SERIAL ${serial} ENVIRONMENT "${environment}")
endfunction()

# tesmo_bench(NAME <exe> SOURCES ... [DEPS ...])
function(tesmo_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark)
  target_compile_definitions(${B_NAME} PRIVATE TESMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${B_NAME} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  tesmo_warnings(${B_NAME})
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# so each module's tests or benchmarks live in a folder of their own.
function(tesmo_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
