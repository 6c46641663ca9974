#pragma once
// Files packaged into the page at build time (web/embed_files.cmake): the built-in picture
// programs and the console fonts, unpacked, by their names.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace web {

struct PackagedFile {
  std::string_view name;
  std::span<const std::uint8_t> bytes;
};

std::span<const PackagedFile> packagedFiles();
std::optional<std::span<const std::uint8_t>> packagedFile(std::string_view name);

}  // namespace web
