#pragma once
// The 80 by 25 text screen as the program sees it: cells with a character and a colour pair, a
// cursor with the pending state after column 80, rows 1-24 scrolling and row 25 outside them.
// Pure: no terminal, no I/O. The terminal renderer mirrors it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace readout {

// A foreground (0-15, or 16-31 for its blinking form) on a background (0-7).
struct ColourPair {
  int fg;
  int bg;
};
// Light grey on black, as a PC starts.
inline constexpr ColourPair kPlainColours{.fg = 7, .bg = 0};

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = kPlainColours.fg;  // 0-15, or 16-31 for the blinking form of fg - 16
  std::uint8_t bg = kPlainColours.bg;  // 0-7
  bool operator==(const Cell&) const = default;
};

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kTextRows = 24;

  ScreenModel();

  void setColour(int fg, int bg);
  int foreground() const { return fg_; }
  int background() const { return bg_; }

  void clearScreen();    // all 25 rows, cursor to 1,1
  void clearTextArea();  // rows 1-24, cursor to 1,1
  // Either part may be left out and keeps its value. Rows 1-25, columns 1-80.
  void moveCursor(std::optional<int> row, std::optional<int> column);

  void putChar(std::uint8_t ch);  // one character at the cursor, by the column-80 rule
  void lineEnd();                 // carriage return and line feed, with scrolling
  void printText(std::string_view text);
  void printLine(std::string_view text);  // text and a line end
  void printSpaces(int n);                // n MOD 80 blanks; none for n <= 0
  // Line editing: steps back over the last character written (across a row boundary if need be)
  // and blanks its cell in the current colours.
  void eraseBack();

  // As the program's queries report them: a pending cursor reports the next row and column 1.
  int cursorRow() const;
  int cursorColumn() const;
  // Where the cursor really stands (pending: still on column 80 of its row).
  int rawRow() const { return row_; }
  int rawColumn() const { return col_; }
  bool pending() const { return pending_; }

  const Cell& cell(int row, int column) const { return cells_[idx(row, column)]; }
  std::string rowText(int row) const;  // the 80 characters of a row

  // Counts that let a mirror catch up cheaply: every change bumps `changeCount`, every scroll of
  // the text area by one row bumps `scrollCount`.
  std::uint64_t changeCount() const { return changes_; }
  std::uint64_t scrollCount() const { return scrolls_; }

 private:
  static constexpr int idx(int row, int column) { return (row - 1) * kCols + (column - 1); }
  Cell inColours(std::uint8_t ch) const;  // the character in the current colours
  void clearRows(int rows);                // rows 1 to `rows` blank, the cursor to 1,1
  void scrollTextArea();

  std::array<Cell, kRows * kCols> cells_{};
  int row_ = 1, col_ = 1;
  bool pending_ = false;
  int fg_ = kPlainColours.fg, bg_ = kPlainColours.bg;
  std::uint64_t changes_ = 0, scrolls_ = 0;
};

}  // namespace readout
