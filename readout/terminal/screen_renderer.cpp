#include "readout/terminal/screen_renderer.h"

#include <algorithm>

#include "terminal/cp437.h"
#include "terminal/escapes.h"

namespace terminal {
namespace {

// A cell no model ever holds: marks a cell whose look on the terminal is not known.
constexpr readout::Cell kUnknownCell{0, 0xFF, 0xFF};

// Unchanged cells between two changed ones on a row are written again rather than jumped over
// when there are at most this many of them in the current colours (a jump costs 4-8 bytes).
constexpr int kMaxRewrittenGap = 4;

// Blanks to the end of a row are erased rather than written when at least this many of them
// differ from what the terminal shows (and more than the erase's own bytes).
constexpr int kMinErasedCells = 4;

// Saving the cursor with its colours and restoring them (ESC 7, ESC 8) costs this much.
constexpr std::size_t kSaveAndRestoreBytes = 4;

using escape::kRestoreCursor;
using escape::kSaveCursor;

// Whether writing `cell` in the colours `pen` shows it as the model has it.
bool penShows(const readout::Cell& pen, const readout::Cell& cell) {
  if (looksBlank(cell.ch)) return pen.bg == cell.bg;
  return pen.fg == cell.fg && pen.bg == cell.bg;
}

}  // namespace

Frame Frame::of(const readout::ScreenModel& screen) {
  Frame frame;
  for (int row = 1; row <= readout::ScreenModel::kRows; ++row)
    for (int column = 1; column <= readout::ScreenModel::kCols; ++column)
      frame.cells[(row - 1) * readout::ScreenModel::kCols + (column - 1)] = screen.cell(row, column);
  frame.cursorRow = screen.rawRow();
  frame.cursorColumn = screen.rawColumn();
  frame.scrollCount = screen.scrollCount();
  return frame;
}

void ScreenRenderer::invalidate() {
  known_ = false;
  attributes_.reset();
  row_ = column_ = 0;
  cursorVisible_.reset();
}

void ScreenRenderer::startFresh(std::string& out) {
  // Default colours for the clear, so whatever lies beyond 80 by 25 is the terminal's own (and
  // every cell is then drawn, which a terminal without back-colour erase needs too). The
  // scroll margins stay on the text area from here on: row 25 is still reached by a move, and a
  // scroll of the text area needs no margins set and reset around it.
  out += escape::kResetAttributes;
  out += escape::kAutowrapOff;
  escape::appendScrollMargins(out, 1, kTextRows);
  out += escape::kCursorHome;
  out += escape::kClearScreen;
  shown_.fill(kUnknownCell);
  attributes_.reset();
  row_ = column_ = 1;
  known_ = true;
}

void ScreenRenderer::scrollTextArea(int rows, std::string& out) {
  // The rows scrolled in take the terminal's own colours past column 80 too (and on a terminal
  // without back-colour erase in any case): their cells are drawn afresh.
  out += escape::kResetAttributes;
  attributes_.reset();
  if (options_.scrollByIndex) {
    escape::appendCursorTo(out, kTextRows - 1, 0);
    for (int i = 0; i < rows; ++i) out += escape::kIndex;
    row_ = kTextRows;
    column_ = 1;
  } else {
    escape::appendScrollUp(out, rows);  // the cursor stays where it is
  }

  const auto rowStart = [&](int row) { return shown_.begin() + (row - 1) * kCols; };
  std::copy(rowStart(1 + rows), rowStart(kTextRows + 1), rowStart(1));
  std::fill(rowStart(kTextRows + 1 - rows), rowStart(kTextRows + 1), kUnknownCell);
}

std::string ScreenRenderer::movement(int row, int column) const {
  if (row == row_ && column == column_) return {};
  if (row == row_ && column_ != 0 && column > column_ && column - column_ <= kMaxRewrittenGap &&
      attributes_) {
    // A few cells ahead on the same row: writing again what they show is cheaper than a move.
    std::string again;
    for (int c = column_; c < column; ++c) {
      const readout::Cell& cell = shown_[(row - 1) * kCols + (c - 1)];
      if (cell == kUnknownCell || !penShows(*attributes_, cell)) {
        again.clear();
        break;
      }
      again += glyphUtf8(cell.ch);
    }
    if (!again.empty()) return again;
  }
  std::string best;
  escape::appendCursorToCell(best, row, column);
  const auto consider = [&](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (row_ != 0) {
    // The row is known even where the column is not (after column 80). From the row's start,
    // down one row is a line feed above the text area's last row (no scroll there, no
    // translation in raw mode); a move down stops at that row (the bottom margin), so row 25 is
    // reached by the absolute move only.
    const auto down = [&](std::string& move, bool fromRowStart) {
      if (row == row_) return true;
      if (fromRowStart && row == row_ + 1 && row_ < kTextRows) {
        move += '\n';
        return true;
      }
      if (row == kRows && row_ != kRows) return false;
      escape::appendCursorRows(move, row - row_);
      return true;
    };
    if (row == row_ && column != 1) {
      std::string toColumn;
      escape::appendCursorToColumn(toColumn, column);
      consider(std::move(toColumn));
    }
    std::string fromRowStart = "\r";
    if (down(fromRowStart, true)) {
      escape::appendCursorColumns(fromRowStart, column - 1);
      consider(std::move(fromRowStart));
    }
    std::string fromHere;
    if (column_ != 0 && down(fromHere, false)) {
      escape::appendCursorColumns(fromHere, column - column_);
      consider(std::move(fromHere));
    }
  }
  return best;
}

void ScreenRenderer::moveTo(int row, int column, std::string& out) {
  const std::string move = movement(row, column);
  if (move.empty()) return;
  // A move that writes cells again starts with their glyph, never with a control byte.
  if (static_cast<unsigned char>(move[0]) >= 0x20 && attributes_) {
    // The cells written again keep their look.
    for (int c = column_; c < column; ++c) shownAt(row, c) = {shownAt(row, c).ch, attributes_->fg, attributes_->bg};
  }
  out += move;
  row_ = row;
  column_ = column;
}

void ScreenRenderer::setPen(const readout::Cell& pen, std::string& out) {
  const std::size_t before = out.size();
  appendAttributes(out, attributes_, pen, options_.colours);
  if (out.size() != before) ++colourChanges_;
  attributes_ = pen;
}

void ScreenRenderer::prepareToChange(std::string& out) {
  if (!typingOn_) setCursorVisible(false, out);
}

void ScreenRenderer::writeCell(int row, int column, const readout::Cell& cell, std::string& out) {
  prepareToChange(out);
  moveTo(row, column, out);
  // A blank is written in the colours already set when only its background matters.
  readout::Cell pen = cell;
  if (looksBlank(cell.ch) && attributes_) pen.fg = attributes_->fg;
  setPen(pen, out);
  out += glyphUtf8(cell.ch);
  shownAt(row, column) = pen;
  shownAt(row, column).ch = cell.ch;
  // With autowrap off the cursor stays on column 80; terminals differ in whether it is then
  // pending at the end of the row, so only the row is taken as known.
  column_ = column < kCols ? column + 1 : 0;
}

// The changed cells from the visible cursor's own cell onwards, as a person's typing writes them.
void ScreenRenderer::writeOnFromCursor(const Frame& target, std::string& out) {
  if (cursorVisible_ != true || row_ == 0) return;
  typingOn_ = true;
  while (column_ != 0 && !looksAlike(shownAt(row_, column_), target.at(row_, column_)))
    writeCell(row_, column_, target.at(row_, column_), out);
  typingOn_ = false;
}

bool ScreenRenderer::eraseRestOfRow(const Frame& target, int row, int column, std::string& out) {
  // Only an erase of an exact count in the current background shows the model's colours and
  // leaves a wider window's columns past 80 alone.
  if (!options_.backColourErase || !options_.eraseCharacters) return false;
  const std::uint8_t bg = target.at(row, column).bg;
  int differing = 0;
  for (int c = column; c <= kCols; ++c) {
    const readout::Cell& cell = target.at(row, c);
    if (!looksBlank(cell.ch) || cell.bg != bg) return false;
    if (!looksAlike(shownAt(row, c), cell)) ++differing;
  }
  std::string erase;
  escape::appendEraseCharacters(erase, kCols + 1 - column);
  if (differing < std::max(kMinErasedCells, static_cast<int>(erase.size()))) return false;
  prepareToChange(out);
  moveTo(row, column, out);
  // An erase paints the current background: the colours are set first.
  setPen({' ', attributes_ ? attributes_->fg : target.at(row, column).fg, bg}, out);
  out += erase;
  for (int c = column; c <= kCols; ++c) shownAt(row, c) = {' ', attributes_->fg, bg};
  return true;
}

void ScreenRenderer::renderRow(const Frame& target, int row,
                               const std::optional<readout::Cell>& base, std::vector<Place>& later,
                               std::string& out) {
  int column = 1;
  while (column <= kCols) {
    if (looksAlike(shownAt(row, column), target.at(row, column))) {
      ++column;
      continue;
    }
    if (eraseRestOfRow(target, row, column, out)) return;
    const readout::Cell& wanted = target.at(row, column);
    if (base && !penShows(*base, wanted)) {
      later.push_back({row, column});
      // Held with a blank where nothing seen changes, so the row goes on without a move.
      const readout::Cell& shown = shownAt(row, column);
      if (row == row_ && column == column_ && attributes_ && attributes_->bg == wanted.bg &&
          (shown == kUnknownCell || looksBlank(shown.ch))) {
        writeCell(row, column, {' ', attributes_->fg, wanted.bg}, out);
      }
      ++column;
      continue;
    }
    writeCell(row, column, wanted, out);
    ++column;
    // Bridge a short run of unchanged cells when that is cheaper than a cursor move.
    int next = column;
    while (next <= kCols && looksAlike(shownAt(row, next), target.at(row, next))) ++next;
    if (next > kCols || next - column > kMaxRewrittenGap) continue;
    bool sameColours = true;
    for (int c = column; c < next; ++c)
      if (!attributes_ || !penShows(*attributes_, target.at(row, c))) sameColours = false;
    if (!sameColours) continue;
    for (; column < next; ++column) writeCell(row, column, target.at(row, column), out);
  }
}

std::optional<readout::Cell> ScreenRenderer::commonestColours(const Frame& target) const {
  std::array<int, 32 * 8> count{};
  int kinds = 0;
  std::optional<readout::Cell> commonest;
  int most = 0;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const readout::Cell& cell = target.cells[i];
    if (looksBlank(cell.ch) || looksAlike(shown_[i], cell)) continue;
    int& n = count[(cell.fg & 31) * 8 + (cell.bg & 7)];
    if (n++ == 0) ++kinds;
    if (n > most) {
      most = n;
      commonest = cell;
    }
  }
  if (kinds < 2) return std::nullopt;
  return commonest;
}

void ScreenRenderer::renderCells(const Frame& target, const std::optional<readout::Cell>& base,
                                 std::string& out) {
  std::vector<Place> later;
  for (int row = 1; row <= kRows; ++row) renderRow(target, row, base, later, out);
  while (!later.empty()) {
    const readout::Cell pen = target.at(later.front().row, later.front().column);
    std::vector<Place> rest;
    for (const Place& place : later) {
      const readout::Cell& wanted = target.at(place.row, place.column);
      if (penShows(pen, wanted)) writeCell(place.row, place.column, wanted, out);
      else rest.push_back(place);
    }
    later.swap(rest);
  }
}

void ScreenRenderer::restore(const Snapshot& s) {
  shown_ = s.shown;
  attributes_ = s.attributes;
  row_ = s.row;
  column_ = s.column;
  cursorVisible_ = s.cursorVisible;
}

void ScreenRenderer::setCursorVisible(bool visible, std::string& out) {
  if (cursorVisible_ == visible) return;
  out += visible ? escape::kShowCursor : escape::kHideCursor;
  cursorVisible_ = visible;
}

// Back to the cursor's place: by the saved cursor when that is no longer than a move (and gives
// the colours saved with it), otherwise by a move and the save is taken out again.
void ScreenRenderer::showCursorAt(int row, int column, std::optional<std::size_t> savedAt,
                                  std::string& out) {
  if (savedAt) {
    const bool leftIt = out.size() > *savedAt + kSaveCursor.size();
    if (leftIt && movement(row, column).size() >= kSaveAndRestoreBytes) {
      out += kRestoreCursor;
      row_ = row;
      column_ = column;
      attributes_ = savedPen_;
    } else {
      out.erase(*savedAt, kSaveCursor.size());
    }
    savedPen_.reset();
  }
  moveTo(row, column, out);
  setCursorVisible(true, out);
}

void ScreenRenderer::render(const Frame& target, bool showCursor, std::string& out) {
  if (!known_) {
    setCursorVisible(false, out);
    startFresh(out);
  } else {
    const std::uint64_t scrolled = target.scrollCount - scrollCount_;
    if (scrolled > 0 && scrolled < static_cast<std::uint64_t>(kTextRows)) {
      setCursorVisible(false, out);
      scrollTextArea(static_cast<int>(scrolled), out);
    }
  }
  scrollCount_ = target.scrollCount;
  writeOnFromCursor(target, out);

  const int cursorRow = std::clamp(target.cursorRow, 1, kRows);
  const int cursorColumn = std::clamp(target.cursorColumn, 1, kCols);
  // Leaving the cursor's place to change cells elsewhere: its place and colours are saved, to
  // come back to with 2 bytes.
  std::optional<std::size_t> savedAt;
  if (showCursor && row_ == cursorRow && column_ == cursorColumn && attributes_) {
    savedAt = out.size();
    out += kSaveCursor;
    savedPen_ = attributes_;
  }
  // Row by row, or the commonest colours first and each other colour after them (a colour change
  // costs 5 bytes, 18 in 24-bit colour, often more than the moves): whichever is shorter.
  const std::optional<readout::Cell> base = commonestColours(target);
  if (!base) {
    renderCells(target, std::nullopt, out);
  } else {
    const Snapshot before = snapshot();
    std::string rowByRow;
    colourChanges_ = 0;
    renderCells(target, std::nullopt, rowByRow);
    std::string byColour;
    if (colourChanges_ > 1) {  // with one change at most, colour by colour cannot be shorter
      const Snapshot afterRowByRow = snapshot();
      restore(before);
      renderCells(target, base, byColour);
      if (rowByRow.size() <= byColour.size()) {
        restore(afterRowByRow);
        byColour.clear();
      }
    }
    out += byColour.empty() ? rowByRow : byColour;
  }

  if (showCursor) {
    showCursorAt(cursorRow, cursorColumn, savedAt, out);
  } else {
    setCursorVisible(false, out);
  }
}

}  // namespace terminal
