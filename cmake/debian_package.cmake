# `cpack -G DEB` in a build folder: a Debian package of what `cmake --install` installs (the
# programs, the picture program files, the manual pages and the desktop entries). The libraries
# it needs come from dpkg-shlibdeps; the console fonts the text modes are drawn with are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plates-and-readout)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "plates-and-readout developers <developers@localhost>"
    CACHE STRING "The Debian package's maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "VEXLOR, a readout program in a text screen, and the PLATE1 and PLATE2 picture viewers")
set(CPACK_PACKAGE_DESCRIPTION
    "VEXLOR types or reads a ciphertext and prints its plaintext and skip readouts in an 80 by 25 \
colour text screen; readout takes its readouts and word searches to whole texts from the command \
line. PLATE1 and PLATE2 are a DOS picture viewer with a picture each, run on an emulated IBM PC \
shown in a window or in the terminal; plate runs any picture program file and mkplate makes them.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
if(BUILD_PICTURES)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-data, console-setup-linux")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
