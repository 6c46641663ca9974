# `cpack -G DEB` in a build folder: two Debian packages of what `cmake --install` installs,
# `vexlor` (VEXLOR and readout, which need the C and C++ runtime and terminfo alone) and `plates` (PLATE1, PLATE2,
# plate and mkplate with the picture program files), each with its manual pages, desktop entries,
# icons, copyright file and changelog. The libraries they need come from dpkg-shlibdeps; the
# console fonts the picture programs draw text modes with are recommended (without them text
# shows as blocks, and the programs say so).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plates-and-readout)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(PACKAGE_MAINTAINER "plates-and-readout developers <developers@plates-and-readout.example>"
    CACHE STRING "The Debian packages' maintainer (a packager names themselves)")
set(CPACK_PACKAGE_CONTACT ${PACKAGE_MAINTAINER})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_COMPONENTS_ALL readout)
set(CPACK_DEBIAN_READOUT_PACKAGE_NAME vexlor)
set(CPACK_DEBIAN_READOUT_PACKAGE_SECTION text)
set(CPACK_COMPONENT_READOUT_DESCRIPTION
    "readout program for hidden messages in old printed texts
VEXLOR types or reads a ciphertext, applies the +4 step over a 21-letter
alphabet and prints the plaintext and its skip readouts in an 80 by 25
colour text screen, with Diskfiles, file dialogs, a text-file converter and
an instructions screen. readout takes the same readouts and word searches to
whole texts from the command line, with shuffled copies for significance.")
if(BUILD_PICTURES)
  list(APPEND CPACK_COMPONENTS_ALL plates)
  set(CPACK_DEBIAN_PLATES_PACKAGE_NAME plates)
  set(CPACK_DEBIAN_PLATES_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PLATES_PACKAGE_RECOMMENDS "console-data, console-setup-linux")
  set(CPACK_COMPONENT_PLATES_DESCRIPTION
      "self-displaying DOS picture programs on an emulated PC
PLATE1 and PLATE2 are a DOS picture viewer with a grey picture each. They
run on an emulated IBM PC with an 8086, its BIOS and DOS, and ten display
adapters, shown in a window or in the terminal. plate runs any picture
program file (or another small DOS program), and mkplate makes picture
programs of PNG, JPEG and PNM pictures, which also run on DOS itself.")
endif()

# Each package's copyright file and changelog, where Debian's policy places them.
set(readout_package vexlor)
set(plates_package plates)
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/cmake/debian/changelog ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog})
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${changelog}
          DESTINATION share/doc/${${component}_package} COMPONENT ${component} OPTIONAL)
endforeach()
include(CPack)
