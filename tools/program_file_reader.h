#pragma once
// Reading a picture program file for plate: as much of it as DOS would load, and no more.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Reads the MZ program at `path`: its header, then as far as the header's size fields reach (DOS
// loads nothing past them, so the rest of a longer file is never read). A program whose load
// image cannot fit in conventional memory is refused from its header alone. Input that is no MZ
// header is read only as far as that shows, for the loader to refuse, but for a file named .COM,
// which is read whole (up to one byte past the largest .COM program). On failure `error` says
// why and the result is empty.
std::vector<std::uint8_t> readProgramFile(const std::string& path, std::string& error);

}  // namespace tools
