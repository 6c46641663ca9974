# VEXLOR in the page: the readout program and its services built into plates.js beside the
# picture programs, on the page's console and storage (vexlor_*.cpp, among the page's own
# sources). The services' few platform functions that the browser lacks (a thread to sleep,
# renameat2, floating-point charconv, a command processor, a disk to sync and ask for its free
# space) are the page's
# vexlor_*.cpp in place of the native ones.
file(GLOB readout_logic CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/readout/*.cpp
     ${CMAKE_SOURCE_DIR}/readout/core/*.cpp ${CMAKE_SOURCE_DIR}/readout/console/*.cpp
     ${CMAKE_SOURCE_DIR}/file_replace/*.cpp)
foreach(native IN ITEMS child_program child_command command_lookup pause_until rename_no_replace
                        decimal_conversions folder_sync free_space)
  list(REMOVE_ITEM readout_logic ${CMAKE_SOURCE_DIR}/readout/console/${native}.cpp)
endforeach()
file(GLOB charset CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/charset/*.cpp)
target_sources(plates PRIVATE ${readout_logic} ${charset} ${CMAKE_SOURCE_DIR}/terminal/cp437.cpp)
# The browser's storage as a file system (IDBFS), mounted by vexlor.js.
target_link_options(plates PRIVATE -lidbfs.js)

foreach(file IN ITEMS vexlor.js vexlor.css)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/page/${file} ${page_dir}/${file} COPYONLY)
endforeach()
