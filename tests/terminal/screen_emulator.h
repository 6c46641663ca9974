#pragma once
// A small terminal that understands what the renderer sends (cursor moves, colours, clears,
// erases, margins, scrolls, autowrap off, the saved cursor), as wide as it is told and with or
// without the scroll control and back-colour erase, and keeps the resulting cells, so
// tests can compare what a terminal would show with the screen model. Anything it does not
// understand fails the test.
//
// It also watches for flicker: a cell changed while the cursor is in view, other than by writing
// on from the cell the cursor stood on when the write began, as typing does.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace terminal_test {

// The terminal's own colours, which SGR 0 and an erase without back-colour erase give.
inline constexpr int kDefaultForeground = 39;
inline constexpr int kDefaultBackground = 49;

struct EmulatedCell {
  std::uint8_t ch = ' ';
  // SGR foreground number (30-37, 90-97, 39 the terminal's own), 256-colour entry + 2000 or 24-bit
  // value + 1000
  int fg = kDefaultForeground;
  int bg = kDefaultBackground;
  bool blink = false;
  bool operator==(const EmulatedCell&) const = default;
};

// How the emulated terminal differs from the ordinary one.
struct TerminalTraits {
  int columns = 80;
  bool scrollControl = true;    // CSI n S scrolls (GNU screen ignores it)
  bool backColourErase = true;  // erased cells take the current background, else the default
};

class ScreenEmulator {
 public:
  static constexpr int kRows = 25;
  explicit ScreenEmulator(TerminalTraits traits = {})
      : traits_(traits), columns_(traits.columns), cells_(static_cast<std::size_t>(kRows * columns_)) {}

  // Interprets `bytes`, one write of the program; returns an explanation of the first thing it
  // could not, or "".
  std::string feed(std::string_view bytes);
  // The first change made with the cursor in view off its own path, or "".
  const std::string& flicker() const { return flicker_; }

  const EmulatedCell& at(int row, int column) const { return cells_[(row - 1) * columns_ + column - 1]; }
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

  // An erased cell in the current colours, or the terminal's own without back-colour erase.
  EmulatedCell erased() const;

  TerminalTraits traits_;
  int columns_;
  std::vector<EmulatedCell> cells_;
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
