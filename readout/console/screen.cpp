#include "readout/console/screen.h"

#include <algorithm>

namespace readout {

ScreenModel::ScreenModel() { clearScreen(); }

void ScreenModel::setColour(int fg, int bg) {
  // Out-of-range numbers keep their low bits, as the colour hardware would.
  fg_ = fg & 31;
  bg_ = bg & 7;
}

Cell ScreenModel::inColours(std::uint8_t ch) const {
  return Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
}

void ScreenModel::clearRows(int rows) {
  std::fill(cells_.begin(), cells_.begin() + rows * kCols, inColours(' '));
  row_ = 1;
  col_ = 1;
  pending_ = false;
  ++changes_;
}

void ScreenModel::clearScreen() { clearRows(kRows); }

void ScreenModel::clearTextArea() { clearRows(kTextRows); }

void ScreenModel::moveCursor(std::optional<int> row, std::optional<int> column) {
  if (row) row_ = std::clamp(*row, 1, kRows);
  if (column) col_ = std::clamp(*column, 1, kCols);
  pending_ = false;
  ++changes_;
}

void ScreenModel::scrollTextArea() {
  std::copy(cells_.begin() + kCols, cells_.begin() + kTextRows * kCols, cells_.begin());
  std::fill(cells_.begin() + (kTextRows - 1) * kCols, cells_.begin() + kTextRows * kCols,
            inColours(' '));
  ++scrolls_;
  ++changes_;
}

void ScreenModel::putChar(std::uint8_t ch) {
  if (pending_) {
    // The character that follows column 80 starts the next row. Row 25 never scrolls: it wraps
    // onto itself.
    pending_ = false;
    col_ = 1;
    if (row_ < kTextRows) {
      ++row_;
    } else if (row_ == kTextRows) {
      scrollTextArea();
    }
  }
  cells_[idx(row_, col_)] = inColours(ch);
  if (col_ == kCols) {
    pending_ = true;
  } else {
    ++col_;
  }
  ++changes_;
}

void ScreenModel::lineEnd() {
  // From the pending state this is the same single step down; on row 24 or 25 the text area
  // scrolls and the cursor lands on row 24.
  pending_ = false;
  col_ = 1;
  if (row_ < kTextRows) {
    ++row_;
  } else {
    scrollTextArea();
    row_ = kTextRows;
  }
  ++changes_;
}

void ScreenModel::eraseBack() {
  if (pending_) {
    pending_ = false;
  } else if (col_ > 1) {
    --col_;
  } else if (row_ == kRows) {
    col_ = kCols;  // row 25 wraps onto itself
  } else if (row_ > 1) {
    --row_;
    col_ = kCols;
  } else {
    return;  // nothing before the top left corner
  }
  cells_[idx(row_, col_)] = inColours(' ');
  ++changes_;
}

void ScreenModel::printText(std::string_view text) {
  for (char c : text) putChar(static_cast<std::uint8_t>(c));
}

void ScreenModel::printLine(std::string_view text) {
  printText(text);
  lineEnd();
}

void ScreenModel::printSpaces(int n) {
  if (n <= 0) return;
  for (int i = n % kCols; i > 0; --i) putChar(' ');
}

int ScreenModel::cursorRow() const {
  if (!pending_) return row_;
  // Where the next character will go: row 24 scrolls and stays, row 25 wraps onto itself.
  return row_ < kTextRows ? row_ + 1 : row_;
}

int ScreenModel::cursorColumn() const { return pending_ ? 1 : col_; }

std::string ScreenModel::rowText(int row) const {
  std::string text(kCols, ' ');
  for (int c = 1; c <= kCols; ++c) text[c - 1] = static_cast<char>(cell(row, c).ch);
  return text;
}

}  // namespace readout
