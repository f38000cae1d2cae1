# Installing Tesmo like a desktop application, and its Debian package.
#
# The build folder (bin/) stays a portable program folder: the marker written
# here tells the programs that their own folder holds everything. An install
# puts tesmo with the user's programs, tesob with the helper programs and the
# shipped data, read only, in its own folder; platform/program_folders.cpp
# finds them relative to each other (platform/CMakeLists.txt), so the install
# works under any prefix and from an unpacked package.

include(GNUInstallDirs)

file(CONFIGURE OUTPUT ${TESMO_BIN_DIR}/portable CONTENT
  "This folder is a portable Tesmo: tesmo and tesob read their data from this folder\nand write the user's settings, views and skins into it.\n")

set(TESMO_DESKTOP_ID org.tesmo.Tesmo)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS tesmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tesob RUNTIME DESTINATION ${TESMO_INSTALL_RUNNER_DIR})
# Everything the programs read; the data folder is never written.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${TESMO_INSTALL_DATA_DIR})
install(FILES ${packaging}/${TESMO_DESKTOP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${TESMO_DESKTOP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/icons/48x48/${TESMO_DESKTOP_ID}.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${packaging}/icons/scalable/${TESMO_DESKTOP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package (cpack, or tools/make-package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tesmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tesmo Software")
set(CPACK_PACKAGE_CONTACT "Tesmo Software <packages@tesmo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive 3D desk objects in windows on your desktop")
set(CPACK_PACKAGE_DESCRIPTION
  "Tesmo shows interactive 3D objects in borderless windows on the desktop: a
calculator whose keys you press, a clock, a desk calendar, a model computer,
framed pictures and a ring of your desktop icons. Turn and zoom them with the
mouse, pick objects from a side bar, and choose backgrounds, skins and a
self-running demo.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps debugging information; the package does not need it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link (Qt, Assimp, ...) are found by
# dpkg-shlibdeps; what is only loaded at run time is named here: Mesa's
# drivers for the 3D view, the Arial-metric fonts the painted faces use, and
# xdg-open for the files a thing opens.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, fonts-liberation, xdg-utils")
# The symbol fonts some drawing scripts name; without them a stand-in font draws.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
include(CPack)
