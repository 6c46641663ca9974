#pragma once
// The VGA font as the console-data package stores it, read here on its own so that the tests
// compare the screen with the file and not with the program's reading of it.
#include <array>
#include <cstdint>
#include <optional>

namespace present_test {

using FileGlyph = std::array<std::uint8_t, 16>;

// Glyph `code` of /usr/share/consolefonts/default8x16.psf.gz; nothing when it cannot be read.
std::optional<FileGlyph> vgaFontGlyph(std::uint8_t code);

}  // namespace present_test
