#pragma once
// Whole-file reads and all-or-nothing writes for the command-line tools.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tools {

// Reads a whole file; on failure `error` says why and the result is empty.
std::vector<std::uint8_t> readFileBytes(const std::string& path, std::string& error);

// Writes a regular file (or a new one) through a temporary file beside it, renamed into place,
// so that it is either the complete new file or left as it was. A symbolic link is followed and
// its target written the same way; a device or FIFO is written straight into. Returns an empty
// string, or why it failed.
std::string writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tools
