#pragma once
// The terminal control sequences the programs send, built in one place: cursor moves and
// visibility, the attribute reset, the screen's clearing and the 24-bit colours.
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal::escape {

inline constexpr std::string_view kIntroducer = "\x1b[";  // CSI
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kClearScreen = "\x1b[2J";

// Appends the cursor move to `row`, `column` (counted from 0).
void appendCursorTo(std::string& out, int row, int column);

// Append the parameters of a 24-bit foreground (38;2;R;G;B) or background (48;2;R;G;B) colour
// of 0xRRGGBB, for a select-graphic-rendition sequence the caller opens and closes.
void appendTrueColourForeground(std::string& out, std::uint32_t rgb);
void appendTrueColourBackground(std::string& out, std::uint32_t rgb);

}  // namespace terminal::escape
