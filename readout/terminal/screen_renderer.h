#pragma once
// Turns the 80 by 25 screen model into the bytes that bring a terminal up to date with it. Keeps
// a copy of what the terminal shows and sends only what differs; a scroll of the text area is
// sent as a terminal scroll of rows 1-24 (the terminal's scroll margins), so a scrolling readout
// is not redrawn row by row. Blanks to the end of a row are erased where the terminal erases an
// exact count of cells in the current background, else written; the changed cells go row by
// row, or the commonest colours first and the others after, whichever takes fewer bytes. A
// window larger than 80 by 25 keeps the terminal's own colours past the screen: the clear and
// the scrolls are made in them, and no erase reaches past column 80.
//
// The cursor never shows on a cell being rewritten: with the cursor in view, only the cells from
// its own cell onwards are written as typing writes them (the cursor moving ahead of each); any
// other change is made with the cursor hidden, and it is shown again at the end.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "readout/console/screen.h"
#include "readout/terminal/colours.h"

namespace terminal {

// A still picture of the screen model: its cells, its cursor and its scroll count.
struct Frame {
  static constexpr int kCells = readout::ScreenModel::kRows * readout::ScreenModel::kCols;
  std::array<readout::Cell, kCells> cells{};
  int cursorRow = 1;
  int cursorColumn = 1;
  std::uint64_t scrollCount = 0;

  static Frame of(const readout::ScreenModel& screen);
  const readout::Cell& at(int row, int column) const {
    return cells[(row - 1) * readout::ScreenModel::kCols + (column - 1)];
  }
};

// A blank shows only its background: the terminal may keep any foreground for it.
inline bool looksBlank(std::uint8_t ch) { return ch == ' ' || ch == 0; }
// Whether a terminal cell holding `shown` looks the same as `wanted` (never so for a cell whose
// look is not known, as its background is none of the eight).
inline bool looksAlike(const readout::Cell& shown, const readout::Cell& wanted) {
  return shown == wanted || (looksBlank(shown.ch) && looksBlank(wanted.ch) && shown.bg == wanted.bg);
}

struct RenderOptions {
  ColourMode colours = ColourMode::Sixteen;
  // Scroll with repeated index (ESC D) at the bottom row instead of the scroll-up control, for
  // terminals that lack the latter (the Linux console, GNU screen).
  bool scrollByIndex = false;
  // Erased cells take the current background (else the terminal's own: cleared cells are then
  // written as blanks in their colours).
  bool backColourErase = true;
  // CSI n X erases n cells from the cursor.
  bool eraseCharacters = true;
};

class ScreenRenderer {
 public:
  explicit ScreenRenderer(RenderOptions options = {}) : options_(options) {}

  // Appends the bytes that make the terminal show `target`, with the cursor shown at the
  // model's cursor when `showCursor`, hidden otherwise. Appends nothing when nothing differs.
  void render(const Frame& target, bool showCursor, std::string& out);

  // What the terminal shows is no longer known (it was handed to another program, resized or
  // just taken): the next render clears it and draws every cell.
  void invalidate();

 private:
  static constexpr int kRows = readout::ScreenModel::kRows;
  static constexpr int kCols = readout::ScreenModel::kCols;
  static constexpr int kTextRows = readout::ScreenModel::kTextRows;

  readout::Cell& shownAt(int row, int column) { return shown_[(row - 1) * kCols + (column - 1)]; }
  void startFresh(std::string& out);
  void scrollTextArea(int rows, std::string& out);
  void writeOnFromCursor(const Frame& target, std::string& out);
  // A changed cell left for a later pass in its own colours.
  struct Place {
    int row, column;
  };
  // What the terminal shows and where its cursor and colours are, to try two ways of writing.
  struct Snapshot {
    std::array<readout::Cell, Frame::kCells> shown;
    std::optional<readout::Cell> attributes;
    int row, column;
    std::optional<bool> cursorVisible;
  };
  Snapshot snapshot() const { return {shown_, attributes_, row_, column_, cursorVisible_}; }
  void restore(const Snapshot& s);

  // Every changed cell row by row; with `base`, the cells of other colours afterwards, colour
  // by colour.
  void renderCells(const Frame& target, const std::optional<readout::Cell>& base, std::string& out);
  void renderRow(const Frame& target, int row, const std::optional<readout::Cell>& base,
                 std::vector<Place>& later, std::string& out);
  // The colours of most changed cells, when they have more than one.
  std::optional<readout::Cell> commonestColours(const Frame& target) const;
  bool eraseRestOfRow(const Frame& target, int row, int column, std::string& out);
  // The shortest bytes that take the cursor from where it is to (row, column).
  std::string movement(int row, int column) const;
  void moveTo(int row, int column, std::string& out);
  void writeCell(int row, int column, const readout::Cell& cell, std::string& out);
  // Hides the cursor before a change away from the cursor's own path.
  void prepareToChange(std::string& out);
  void setPen(const readout::Cell& pen, std::string& out);
  void setCursorVisible(bool visible, std::string& out);
  void showCursorAt(int row, int column, std::optional<std::size_t> savedAt, std::string& out);

  RenderOptions options_;
  std::array<readout::Cell, Frame::kCells> shown_{};
  bool known_ = false;             // shown_ holds what the terminal shows
  std::uint64_t scrollCount_ = 0;  // the model's scroll count shown_ follows
  std::optional<readout::Cell> attributes_;  // the terminal's current colours
  int row_ = 0, column_ = 0;                 // the terminal's cursor, 0 when not known
  std::optional<bool> cursorVisible_;
  bool typingOn_ = false;  // writing on from the visible cursor's own cell
  std::optional<readout::Cell> savedPen_;  // the colours saved with the cursor (ESC 7)
  int colourChanges_ = 0;                  // sent since it was last set to 0
};

}  // namespace terminal
