#pragma once
// All-or-nothing file writes for the command-line tools.
#include <cstdint>
#include <span>
#include <string>

namespace tools {

// Writes a regular file (or a new one) through a temporary file beside it, renamed into place,
// so that it is either the complete new file or left as it was. A symbolic link is followed and
// its target written the same way; a device or FIFO is written straight into. Returns an empty
// string, or why it failed.
std::string writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tools
