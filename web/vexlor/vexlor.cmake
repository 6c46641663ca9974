# VEXLOR in the page: the readout program and its services built into plates.js beside the
# picture programs, on the page's console and storage (web/vexlor/). The services' platform
# functions that the browser lacks (a thread to sleep, renameat2, floating-point charconv, a
# command processor, a disk to sync and ask for its free space) are replaced by web/vexlor/console/
# (page_replacements, web/CMakeLists.txt).
file(GLOB readout_logic CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/readout/*.cpp
     ${CMAKE_SOURCE_DIR}/readout/core/*.cpp ${CMAKE_SOURCE_DIR}/readout/console/*.cpp
     ${CMAKE_SOURCE_DIR}/file_replace/*.cpp)
page_replacements(${CMAKE_SOURCE_DIR}/readout/console ${CMAKE_CURRENT_LIST_DIR}/console readout_logic)
file(GLOB vexlor CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
file(GLOB charset CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/charset/*.cpp)
target_sources(plates PRIVATE ${vexlor} ${readout_logic} ${charset} ${CMAKE_SOURCE_DIR}/terminal/cp437.cpp)
# The browser's storage as a file system (IDBFS), mounted by vexlor.js.
target_link_options(plates PRIVATE -lidbfs.js)

foreach(file IN ITEMS vexlor.js vexlor.css)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/page/${file} ${page_dir}/${file} COPYONLY)
endforeach()
