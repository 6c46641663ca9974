/*
 * Builds the UTF-8 form of all 256 codes once, on first use, and answers glyph lookups from it;
 * typed characters go the other way without the table.
 */
#include "terminal/cp437.h"

#include <array>
#include <string>

#include "charset/pc_charset.h"
#include "charset/utf8.h"

namespace terminal {
namespace {

struct GlyphTable {
  std::array<std::string, 256> utf8;
  GlyphTable() {
    for (int code = 0; code < 256; ++code)
      charset::appendUtf8(utf8[code], charset::pcCharacter(static_cast<std::uint8_t>(code)));
  }
};

// Views returned by glyphUtf8 point into this static table, so they outlive the call.
const GlyphTable& table() {
  static const GlyphTable glyphs;
  return glyphs;
}

}  // namespace

std::string_view glyphUtf8(std::uint8_t code) { return table().utf8[code]; }

std::optional<std::uint8_t> codeForCharacter(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
  if (codePoint == 0x03B2) return 0xE1;  // beta, typed for the sharp s it looks like
  return charset::pcUpperHalfCode(codePoint);
}

}  // namespace terminal
