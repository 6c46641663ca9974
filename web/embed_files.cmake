# Writes a C++ source defining web::packagedFiles() over the bytes of the given files.
#   cmake -DFILES="NAME=PATH;NAME=PATH..." -DOUTPUT=FILE.cpp -P embed_files.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/hex_bytes.cmake)
set(arrays "")
set(rows "")
set(index 0)
foreach(entry IN LISTS FILES)
  string(FIND "${entry}" "=" equals)
  string(SUBSTRING "${entry}" 0 ${equals} name)
  math(EXPR after "${equals} + 1")
  string(SUBSTRING "${entry}" ${after} -1 path)
  hex_bytes("${path}" bytes)
  string(APPEND arrays "// ${path}\nconst std::uint8_t kFile${index}[] = {\n${bytes}\n};\n")
  string(APPEND rows "    PackagedFile{.name = \"${name}\", .bytes = kFile${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Made at build time by web/embed_files.cmake.\n"
  "#include <array>\n\n"
  "#include \"web/shared/packaged_files.h\"\n\n"
  "namespace web {\n\n"
  "namespace {\n${arrays}\n"
  "const std::array kFiles{\n${rows}};\n"
  "}  // namespace\n\n"
  "std::span<const PackagedFile> packagedFiles() { return kFiles; }\n\n"
  "std::optional<std::span<const std::uint8_t>> packagedFile(std::string_view name) {\n"
  "  for (const PackagedFile& file : kFiles) {\n"
  "    if (file.name == name) return file.bytes;\n"
  "  }\n"
  "  return std::nullopt;\n"
  "}\n\n"
  "}  // namespace web\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
