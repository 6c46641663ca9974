#pragma once
// Where the character generator's font files come from: the PSF bytes of one of the files named
// in console_font.h, unpacked, or nothing when it cannot be had. The native build reads them from
// the system's console font folder (console_font_files.cpp); a build for a platform without that
// folder links its own definition over fonts packaged into it.
#include <cstdint>
#include <optional>
#include <vector>

namespace pc {

std::optional<std::vector<std::uint8_t>> readConsoleFontFile(const char* file);

}  // namespace pc
