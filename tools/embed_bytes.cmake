# Writes a C++ source defining tools::embeddedPictureProgram() over the bytes of a file.
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -P embed_bytes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/hex_bytes.cmake)
hex_bytes("${INPUT}" bytes)
file(WRITE "${OUTPUT}.tmp"
  "// Made at build time from ${INPUT}.\n"
  "#include \"tools/embedded_program.h\"\n\n"
  "namespace {\n"
  "const std::uint8_t kProgram[] = {\n${bytes}\n};\n"
  "}  // namespace\n\n"
  "std::span<const std::uint8_t> tools::embeddedPictureProgram() { return kProgram; }\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
