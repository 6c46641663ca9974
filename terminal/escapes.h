#pragma once
// The terminal control sequences the programs send, built in one place: cursor moves, saving and
// visibility, scroll margins and scrolls, erasing, the attribute reset and the colours, the
// screen's clearing, autowrap and the alternate screen.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal::escape {

inline constexpr std::string_view kIntroducer = "\x1b[";  // CSI
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
// The cursor's place and the current colours saved, and both taken back (DECSC, DECRC).
inline constexpr std::string_view kSaveCursor = "\x1b" "7";
inline constexpr std::string_view kRestoreCursor = "\x1b" "8";
// Down a row, the scroll region scrolling up at its bottom margin (IND).
inline constexpr std::string_view kIndex = "\x1b" "D";
inline constexpr std::string_view kCursorHome = "\x1b[H";
inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kClearScreen = "\x1b[2J";
inline constexpr std::string_view kAutowrapOff = "\x1b[?7l";
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";
inline constexpr std::string_view kNoScrollMargins = "\x1b[r";
inline constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";
inline constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";

// The sequences `parts` one after another, as one constant.
template <const std::string_view&... parts>
class Joined {
  static constexpr std::size_t kLength = (parts.size() + ...);
  static constexpr std::array<char, kLength> kChars = [] {
    std::array<char, kLength> chars{};
    auto at = chars.begin();
    ((at = std::copy(parts.begin(), parts.end(), at)), ...);
    return chars;
  }();

 public:
  static constexpr std::string_view kValue{kChars.data(), kLength};
};
template <const std::string_view&... parts>
inline constexpr std::string_view kJoined = Joined<parts...>::kValue;

// Appends the cursor move to `row`, `column` (counted from 0).
void appendCursorTo(std::string& out, int row, int column);
// Appends the shortest absolute move to `row`, `column` (counted from 1): column 1 goes without
// its number.
void appendCursorToCell(std::string& out, int row, int column);
// Appends the move to `column` (counted from 1) on the cursor's row.
void appendCursorToColumn(std::string& out, int column);
// Append a move by `by` rows (down when positive) or columns (right when positive); a count of 1
// goes without its number, and 0 appends nothing.
void appendCursorRows(std::string& out, int by);
void appendCursorColumns(std::string& out, int by);

// Appends the scroll region's margins, rows `top` to `bottom` (counted from 1).
void appendScrollMargins(std::string& out, int top, int bottom);
// Appends the scroll of the scroll region up by `rows` (the cursor stays where it is).
void appendScrollUp(std::string& out, int rows);
// Appends the erase of `count` cells from the cursor on, in the current background.
void appendEraseCharacters(std::string& out, int count);
// Appends the request that the window be resized to `rows` by `columns` cells.
void appendWindowSizeRequest(std::string& out, int rows, int columns);

// Append the parameters of a 24-bit foreground (38;2;R;G;B) or background (48;2;R;G;B) colour
// of 0xRRGGBB, for a select-graphic-rendition sequence the caller opens and closes.
void appendTrueColourForeground(std::string& out, std::uint32_t rgb);
void appendTrueColourBackground(std::string& out, std::uint32_t rgb);
// Append the parameters of a 256-colour palette entry as foreground (38;5;N) or background
// (48;5;N).
void appendPaletteForeground(std::string& out, int entry);
void appendPaletteBackground(std::string& out, int entry);

}  // namespace terminal::escape
