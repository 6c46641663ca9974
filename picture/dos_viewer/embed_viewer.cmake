# Checks the assembled viewer's fixed points, says how much of its region it uses, and writes a
# C++ source defining picture::dosViewerImage() over its bytes.
#   cmake -DIMAGE=viewer.bin -DMAP=viewer.map -DOUTPUT=FILE.cpp -P embed_viewer.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/hex_bytes.cmake)

# The value of a symbol in nasm's map file.
function(map_value name var)
  file(STRINGS "${MAP}" lines REGEX " ${name}$")
  list(GET lines 0 line)
  string(REGEX MATCH "^ *([0-9A-F]+)" match "${line}")
  math(EXPR value "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT DECIMAL)
  set(${var} ${value} PARENT_SCOPE)
endfunction()

function(expect what actual expected)
  if(NOT actual EQUAL expected)
    message(FATAL_ERROR "The 8086 viewer: ${what} is ${actual}, not ${expected}")
  endif()
endfunction()

file(SIZE "${IMAGE}" size)
expect("the image's length" ${size} 10080)  # 2760h: everything up to the stack
file(READ "${IMAGE}" entry LIMIT 3 HEX)
if(NOT entry STREQUAL "e99a14")
  message(FATAL_ERROR "The 8086 viewer: its entry is ${entry}, not e99a14 (a jump to 149Dh)")
endif()
map_value(start start)
expect("start" ${start} 5277)                # 149Dh
map_value(tick_handler tick_handler)
expect("tick_handler" ${tick_handler} 7936)  # 1F00h
map_value(workingPalette working_palette)
map_value(kViewerBytesUsed used)
map_value(kViewerRegionBytes region)
message(STATUS "The 8086 viewer uses ${used} of the ${region} bytes of its region")

hex_bytes("${IMAGE}" bytes)
file(WRITE "${OUTPUT}.tmp"
  "// Made at build time from ${IMAGE}.\n"
  "#include \"picture/dos_viewer/viewer_image.h\"\n\n"
  "namespace {\n"
  "const std::uint8_t kImage[] = {\n${bytes}\n};\n"
  "}  // namespace\n\n"
  "std::span<const std::uint8_t> picture::dosViewerImage() { return kImage; }\n"
  "std::uint16_t picture::dosViewerBytesUsed() { return ${used}; }\n"
  "std::uint16_t picture::dosViewerWorkingPalette() { return ${working_palette}; }\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
