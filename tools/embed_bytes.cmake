# Writes a C++ source defining tools::embeddedPictureProgram() over the bytes of a file.
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Made at build time from ${INPUT}.\n"
  "#include \"tools/embedded_program.h\"\n\n"
  "namespace {\n"
  "const std::uint8_t kProgram[] = {\n${bytes}\n};\n"
  "}  // namespace\n\n"
  "std::span<const std::uint8_t> tools::embeddedPictureProgram() { return kProgram; }\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
