#pragma once
// The character generator's fonts: the PC character set (code page 437) in the cell heights of the
// text modes, read at run time from the Linux console fonts Debian installs (PSF files). The
// 16-line font is the VGA's own, stored in character-set order; the 14- and 8-line fonts come
// from Unicode-mapped VGA-style fonts, each character found through the Unicode table of the
// 16-line font. A character that a smaller font lacks is the 16-line glyph sampled to its height.
#include <array>
#include <cstdint>
#include <string>

namespace pc {

// One glyph: a row of 8 pixels per byte, the leftmost in bit 7; rows below the height are 0.
using Glyph = std::array<std::uint8_t, 16>;

struct ConsoleFont {
  int height = 16;
  bool loaded = false;  // false: the files were missing or unreadable, and characters are blocks
  std::array<Glyph, 256> glyphs{};
  const Glyph& glyph(std::uint8_t code) const { return glyphs[code]; }
};

// The font for cells of `height` scan lines: the 8-line font up to 8, the 14-line one up to 14,
// the 16-line one above. Loaded once, on first use, from the system's console font folder.
const ConsoleFont& consoleFont(int height);

// The 8-, 14- and 16-line fonts as the files readConsoleFontFile gives make them, read anew.
std::array<ConsoleFont, 3> readConsoleFonts();

// Where the fonts are read from, and the files; for messages and docs/display.md.
inline constexpr const char* kConsoleFontFolder = "/usr/share/consolefonts";
inline constexpr const char* kFont16File = "default8x16.psf.gz";  // Debian package console-data
inline constexpr const char* kFont14File = "Uni2-VGA14.psf.gz";   // console-setup-linux
inline constexpr const char* kFont8File = "Uni2-VGA8.psf.gz";     // console-setup-linux

}  // namespace pc
