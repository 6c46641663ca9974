#pragma once
// Whole-file reads and all-or-nothing writes for the command-line tools.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tools {

// Reads a whole file; on failure `error` says why and the result is empty.
std::vector<std::uint8_t> readFileBytes(const std::string& path, std::string& error);

// Writes to a temporary file beside `path` and renames it into place, so that `path` is either
// the complete new file or left as it was. Returns an empty string, or why it failed.
std::string writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tools
