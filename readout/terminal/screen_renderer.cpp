#include "readout/terminal/screen_renderer.h"

#include <algorithm>

#include "terminal/cp437.h"

namespace terminal {
namespace {

// A cell no model ever holds: marks a cell whose look on the terminal is not known.
constexpr readout::Cell kUnknownCell{0, 0xFF, 0xFF};

// Unchanged cells between two changed ones on a row are written again rather than jumped over
// when there are at most this many of them in the current colours (a jump costs 4-8 bytes).
constexpr int kMaxRewrittenGap = 4;

// An update of at most this many cells, sent in one write, is drawn by the terminal before the
// cursor could be seen wandering, so a visible cursor is left on instead of hidden and shown
// again (12 bytes, a quarter of a typed letter's echo with its counter).
constexpr int kMaxUnhiddenCells = 8;

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

// A cursor move by `by` rows or columns: forward with `ahead`, back with `behind`; a count of 1
// goes without its number.
void appendStep(std::string& out, int by, char ahead, char behind) {
  if (by == 0) return;
  out += "\x1b[";
  if (by != 1 && by != -1) appendNumber(out, by < 0 ? -by : by);
  out += by > 0 ? ahead : behind;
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
  // Default colours for the clear, so whatever lies beyond 80 by 25 is the terminal's own.
  out += "\x1b[0m\x1b[?7l\x1b[r\x1b[H\x1b[2J";
  shown_.fill(kUnknownCell);
  attributes_.reset();
  row_ = column_ = 1;
  known_ = true;
}

void ScreenRenderer::scrollTextArea(int rows, std::string& out) {
  out += "\x1b[1;";
  appendNumber(out, kTextRows);
  out += 'r';
  if (options_.scrollByIndex) {
    out += "\x1b[";
    appendNumber(out, kTextRows);
    out += ";1H";
    for (int i = 0; i < rows; ++i) out += "\x1b" "D";
  } else {
    out += "\x1b[";
    appendNumber(out, rows);
    out += 'S';
  }
  out += "\x1b[r";
  row_ = column_ = 0;  // the margins' reset moves the cursor

  const auto rowStart = [&](int row) { return shown_.begin() + (row - 1) * kCols; };
  std::copy(rowStart(1 + rows), rowStart(kTextRows + 1), rowStart(1));
  std::fill(rowStart(kTextRows + 1 - rows), rowStart(kTextRows + 1), kUnknownCell);
}

void ScreenRenderer::moveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  if (row == row_ && column_ != 0 && column > column_ && column - column_ <= kMaxRewrittenGap &&
      attributes_) {
    // A few cells ahead on the same row: writing again what they show is cheaper than a move.
    bool sameColours = true;
    for (int c = column_; c < column; ++c) {
      const readout::Cell& cell = shownAt(row, c);
      if (cell == kUnknownCell || cell.fg != attributes_->fg || cell.bg != attributes_->bg)
        sameColours = false;
    }
    if (sameColours) {
      for (int c = column_; c < column; ++c) out += glyphUtf8(shownAt(row, c).ch);
      column_ = column;
      return;
    }
  }
  // The shortest way there: the absolute move, or (from a known place) moves by rows and columns.
  std::string absolute = "\x1b[";
  if (row == row_ && row_ != 0 && column_ != 0) {
    appendNumber(absolute, column);
    absolute += 'G';
  } else {
    appendNumber(absolute, row);
    if (column != 1) {
      absolute += ';';
      appendNumber(absolute, column);
    }
    absolute += 'H';
  }
  if (row_ != 0 && column_ != 0) {
    std::string relative;
    appendStep(relative, row - row_, 'B', 'A');
    appendStep(relative, column - column_, 'C', 'D');
    if (relative.size() < absolute.size()) absolute = std::move(relative);
  }
  out += absolute;
  row_ = row;
  column_ = column;
}

void ScreenRenderer::writeCell(int row, int column, const readout::Cell& cell, std::string& out) {
  moveTo(row, column, out);
  appendAttributes(out, attributes_, cell, options_.colours);
  attributes_ = cell;
  out += glyphUtf8(cell.ch);
  shownAt(row, column) = cell;
  ++cellsWritten_;
  // With autowrap off the cursor stays on column 80; not every terminal agrees, so forget it.
  if (column < kCols) {
    column_ = column + 1;
  } else {
    row_ = column_ = 0;
  }
}

void ScreenRenderer::renderRow(const Frame& target, int row, std::string& out) {
  int column = 1;
  while (column <= kCols) {
    if (shownAt(row, column) == target.at(row, column)) {
      ++column;
      continue;
    }
    writeCell(row, column, target.at(row, column), out);
    ++column;
    // Bridge a short run of unchanged cells when that is cheaper than a cursor move.
    int next = column;
    while (next <= kCols && shownAt(row, next) == target.at(row, next)) ++next;
    if (next > kCols || next - column > kMaxRewrittenGap) continue;
    bool sameColours = true;
    for (int c = column; c < next; ++c) {
      const readout::Cell& cell = target.at(row, c);
      if (!attributes_ || cell.fg != attributes_->fg || cell.bg != attributes_->bg)
        sameColours = false;
    }
    if (!sameColours) continue;
    for (; column < next; ++column) writeCell(row, column, target.at(row, column), out);
  }
}

void ScreenRenderer::setCursorVisible(bool visible, std::string& out) {
  if (cursorVisible_ == visible) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursorVisible_ = visible;
}

void ScreenRenderer::render(const Frame& target, bool showCursor, std::string& out) {
  const std::size_t start = out.size();
  std::string body;
  cellsWritten_ = 0;
  if (!known_) {
    startFresh(body);
  } else {
    const std::uint64_t scrolled = target.scrollCount - scrollCount_;
    if (scrolled > 0 && scrolled < static_cast<std::uint64_t>(kTextRows))
      scrollTextArea(static_cast<int>(scrolled), body);
  }
  scrollCount_ = target.scrollCount;
  for (int row = 1; row <= kRows; ++row) renderRow(target, row, body);

  // The cursor is hidden while cells are written, so it never flickers across the screen.
  const bool staysVisible = showCursor && cursorVisible_ == true && cellsWritten_ <= kMaxUnhiddenCells;
  if (!body.empty() && !staysVisible) setCursorVisible(false, out);
  out += body;
  if (showCursor) {
    const int row = std::clamp(target.cursorRow, 1, kRows);
    const int column = std::clamp(target.cursorColumn, 1, kCols);
    if (out.size() != start || cursorVisible_ != true || row != row_ || column != column_) {
      moveTo(row, column, out);
      setCursorVisible(true, out);
    }
  } else {
    setCursorVisible(false, out);
  }
}

}  // namespace terminal
