#pragma once
// The console's character set, the PC's: the Unicode character that each of its 256 codes shows.
#include <cstdint>
#include <optional>

namespace charset {

// The character that `code` shows on the screen. Control codes show as their picture symbols
// (26 as an arrow), 0 as a blank and 255 as a no-break space.
char32_t pcCharacter(std::uint8_t code);

// The code of the upper half of the set (80h to FFh) that shows `codePoint`, if there is one.
std::optional<std::uint8_t> pcUpperHalfCode(char32_t codePoint);

}  // namespace charset
