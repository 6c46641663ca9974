#pragma once
// The PC character set shown in a UTF-8 terminal: one glyph of one column for every byte, and the
// way back from a typed Unicode character to its byte.
#include <cstdint>
#include <optional>
#include <string_view>

namespace terminal {

// The UTF-8 bytes of the glyph that stands for `code`. Control codes show as their picture
// symbols (26 as an arrow), 0 as a blank and 255 as a no-break space.
std::string_view glyphUtf8(std::uint8_t code);

// The byte whose glyph is `codePoint`: ASCII as itself, the upper half of the set by its glyph.
// The pictures of the control codes are not taken back (they are keys with codes of their own).
std::optional<std::uint8_t> codeForCharacter(char32_t codePoint);

}  // namespace terminal
