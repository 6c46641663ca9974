#pragma once
// A small terminal that understands what the renderer sends (cursor moves, colours, clears,
// erases, margins, scrolls, autowrap off, the saved cursor) and keeps the resulting cells, so
// tests can compare what a terminal would show with the screen model. Anything it does not
// understand fails the test.
//
// It also watches for flicker: a cell changed while the cursor is in view, other than by writing
// on from the cell the cursor stood on when the write began, as typing does.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal_test {

struct EmulatedCell {
  std::uint8_t ch = ' ';
  int fg = 37;        // SGR foreground number (30-37, 90-97) or 24-bit value + 1000
  int bg = 40;
  bool blink = false;
  bool operator==(const EmulatedCell&) const = default;
};

class ScreenEmulator {
 public:
  static constexpr int kRows = 25, kCols = 80;

  // Interprets `bytes`, one write of the program; returns an explanation of the first thing it
  // could not, or "".
  std::string feed(std::string_view bytes);
  // The first change made with the cursor in view off its own path, or "".
  const std::string& flicker() const { return flicker_; }

  const EmulatedCell& at(int row, int column) const { return cells_[(row - 1) * kCols + column - 1]; }
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool autowrap() const { return autowrap_; }
  int bells() const { return bells_; }

 private:
  std::string csi(std::string_view parameters, char final);
  std::string sgr(std::string_view parameters);
  void scrollUp(int top, int bottom, int count);
  void lineFeed();  // down a row, scrolling at the bottom margin
  void put(std::uint8_t ch);
  // A cell (or more) changes: flicker unless the cursor is hidden or on its own path.
  void changing(std::string_view what);
  // The cursor moves: once in view elsewhere, it is off its own path.
  void moving() { onOwnPath_ = false; }

  std::array<EmulatedCell, kRows * kCols> cells_{};
  int row_ = 1, column_ = 1;
  int top_ = 1, bottom_ = kRows;
  EmulatedCell pen_;
  struct Saved {
    int row, column;
    EmulatedCell pen;
  } saved_{1, 1, {}};
  bool cursorVisible_ = true;
  bool onOwnPath_ = false;  // the writes so far went on from the cursor's cell at the start
  std::string flicker_;
  bool autowrap_ = true;
  int bells_ = 0;
};

}  // namespace terminal_test
