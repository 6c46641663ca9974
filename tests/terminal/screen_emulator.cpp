/*
 * Plays terminal output onto a grid of cells, so that tests can compare what a terminal would show
 * with the screen model. feed() walks the bytes and hands each glyph to put(), each line feed or
 * index to lineFeed() and each CSI sequence to csi(), which passes colours on to sgr(); all of
 * them share the cursor, pen, margins and cells. An empty string means the bytes were understood,
 * and an error ends the feed with the earlier effects kept. Nothing of a cut sequence is carried
 * over, so each feed must hold whole sequences and glyphs.
 */
#include "tests/terminal/screen_emulator.h"

#include <algorithm>
#include <map>
#include <vector>

#include "terminal/cp437.h"

namespace terminal_test {
namespace {

// An empty field becomes -1, which keeps it apart from a written 0: "10;40" gives {10, 40}, "5;"
// gives {5, -1} and "" gives {-1}.
std::vector<int> numbers(std::string_view parameters) {
  std::vector<int> out;
  int value = -1;
  for (char c : parameters) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
    } else {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    }
  }
  out.push_back(value);
  return out;
}

// A written 0 is returned as 0, not as the default, so the cursor moves raise it to 1 themselves.
int numberOr(const std::vector<int>& list, std::size_t i, int otherwise) {
  return i < list.size() && list[i] >= 0 ? list[i] : otherwise;
}

// UTF-8 glyph back to its PC code.
const std::map<std::string, std::uint8_t>& glyphCodes() {
  static const std::map<std::string, std::uint8_t> codes = [] {
    std::map<std::string, std::uint8_t> m;
    // Counting down leaves the lowest code in the map where several codes share a glyph.
    for (int code = 255; code >= 0; --code)
      m[std::string(terminal::glyphUtf8(static_cast<std::uint8_t>(code)))] =
          static_cast<std::uint8_t>(code);
    // Code 0 also looks blank and would win the countdown, so the space is set back to 32.
    m[" "] = ' ';
    return m;
  }();
  return codes;
}

}  // namespace

EmulatedCell ScreenEmulator::erased() const {
  EmulatedCell blank;
  if (traits_.backColourErase) blank.bg = pen_.bg;
  return blank;
}

// Rows count from 1 and both margins are included: with 1 and 24, rows 2 to 24 move up one and row
// 24 is blanked, while row 25 stays. The copy runs from the top down, so no row is overwritten
// before it has been moved.
void ScreenEmulator::scrollUp(int top, int bottom, int count) {
  for (int i = 0; i < count; ++i) {
    for (int r = top; r < bottom; ++r)
      std::copy_n(cells_.begin() + r * columns_, columns_, cells_.begin() + (r - 1) * columns_);
    std::fill_n(cells_.begin() + (bottom - 1) * columns_, columns_, erased());
  }
}

// Must run before the cursor advances, since the message gives its position. Only the first
// flicker is kept.
void ScreenEmulator::changing(std::string_view what) {
  if (cursorVisible_ && !onOwnPath_ && flicker_.empty())
    flicker_ = std::string(what) + " at row " + std::to_string(row_) + " column " +
               std::to_string(column_) + " with the cursor in view";
}

void ScreenEmulator::put(std::uint8_t ch) {
  changing("a cell written");
  if (column_ == columns_) moving();  // a second write here would change the cell the cursor is on
  EmulatedCell cell = pen_;
  cell.ch = ch;
  // Rows and columns count from 1 and cells from 0: row 2, column 1 of 80 is index 80.
  cells_[(row_ - 1) * columns_ + column_ - 1] = cell;
  // At the last column the cursor stays, so the next glyph replaces that same cell.
  if (column_ < columns_) ++column_;
}

// Colours are kept as numbers that expectedCell() in the renderer test builds the same way: 30-37,
// 40-47 and 90-97 as sent, 38;5;227 as 2227, and 24-bit colours as 1000 plus the RGB value.
std::string ScreenEmulator::sgr(std::string_view parameters) {
  const std::vector<int> n = numbers(parameters);
  for (std::size_t i = 0; i < n.size(); ++i) {
    // An empty parameter counts as 0, so a bare "m" resets the pen.
    const int p = n[i] < 0 ? 0 : n[i];
    if (p == 0) {
      pen_ = EmulatedCell{};
    } else if (p == 5) {
      pen_.blink = true;
    } else if (p == 25) {
      pen_.blink = false;
    } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
      pen_.fg = p;
    } else if (p >= 40 && p <= 47) {
      pen_.bg = p;
    } else if ((p == 38 || p == 48) && i + 2 < n.size() && n[i + 1] == 5) {
      (p == 38 ? pen_.fg : pen_.bg) = 2000 + n[i + 2];
      // Steps over the colour's own numbers; otherwise the 5 in 38;5;n would be read as blink.
      i += 2;
    } else if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
      const int rgb = (n[i + 2] << 16) | (n[i + 3] << 8) | n[i + 4];
      (p == 38 ? pen_.fg : pen_.bg) = 1000 + rgb;
      i += 4;
    } else {
      return "unknown SGR " + std::to_string(p);
    }
  }
  return "";
}

std::string ScreenEmulator::csi(std::string_view parameters, char final) {
  if (!parameters.empty() && parameters[0] == '?') {
    const int mode = numberOr(numbers(parameters.substr(1)), 0, 0);
    const bool set = final == 'h';
    if (final != 'h' && final != 'l') return "unknown private final";
    if (mode == 7) autowrap_ = set;
    else if (mode == 25) {
      if (set && !cursorVisible_) moving();  // shown where it now is, not where it stood
      cursorVisible_ = set;
    }
    else if (mode != 1049) return "unknown private mode " + std::to_string(mode);
    return "";
  }
  const std::vector<int> n = numbers(parameters);
  // Counts as a move even when the cursor ends up where it was.
  if (final >= 'A' && final <= 'H') moving();
  switch (final) {
    case 'H':
      row_ = std::clamp(numberOr(n, 0, 1), 1, kRows);
      column_ = std::clamp(numberOr(n, 1, 1), 1, columns_);
      return "";
    case 'G':
      column_ = std::clamp(numberOr(n, 0, 1), 1, columns_);
      return "";
    case 'A':  // up, stopping at the top margin from within the margins
      row_ = std::max(row_ - std::max(numberOr(n, 0, 1), 1), row_ >= top_ ? top_ : 1);
      return "";
    case 'B':  // down, stopping at the bottom margin from within the margins
      row_ = std::min(row_ + std::max(numberOr(n, 0, 1), 1), row_ <= bottom_ ? bottom_ : kRows);
      return "";
    case 'C':
      column_ = std::min(column_ + std::max(numberOr(n, 0, 1), 1), columns_);
      return "";
    case 'D':
      column_ = std::max(column_ - std::max(numberOr(n, 0, 1), 1), 1);
      return "";
    case 'J':
      if (numberOr(n, 0, 0) != 2) return "only ED 2 is expected";
      changing("the screen erased");
      std::fill(cells_.begin(), cells_.end(), erased());
      return "";
    case 'K':  // erased in the current background, the cursor staying
      if (numberOr(n, 0, 0) != 0) return "only EL 0 is expected";
      changing("the row erased");
      std::fill(cells_.begin() + (row_ - 1) * columns_ + column_ - 1, cells_.begin() + row_ * columns_,
                erased());
      return "";
    case 'X': {  // a count of cells erased from the cursor, which stays
      changing("cells erased");
      // Stops at the row's end: from column 10 of 80 at most 71 cells are erased.
      const int count = std::min(std::max(numberOr(n, 0, 1), 1), columns_ + 1 - column_);
      std::fill_n(cells_.begin() + (row_ - 1) * columns_ + column_ - 1, count, erased());
      return "";
    }
    case 'r':
      // Setting margins also sends the cursor home; without parameters they span the whole screen.
      moving();
      top_ = numberOr(n, 0, 1);
      bottom_ = numberOr(n, 1, kRows);
      row_ = column_ = 1;
      return "";
    case 'S':
      if (!traits_.scrollControl) return "";  // ignored, as GNU screen does
      changing("rows scrolled");
      scrollUp(top_, bottom_, numberOr(n, 0, 1));
      return "";
    case 'm':
      return sgr(parameters);
    default:
      return std::string("unknown CSI final ") + final;
  }
}

// The column is kept. Below the bottom margin, on the last row, nothing moves or scrolls.
void ScreenEmulator::lineFeed() {
  moving();
  if (row_ == bottom_) {
    changing("rows scrolled");
    scrollUp(top_, bottom_, 1);
  } else if (row_ < kRows) {
    ++row_;
  }
}

std::string ScreenEmulator::feed(std::string_view bytes) {
  // Each feed starts with the cursor on its own path, so writing on from where it stands is no
  // flicker.
  onOwnPath_ = true;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte == 0x1B) {
      if (i + 1 >= bytes.size()) return "escape at the end";
      if (bytes[i + 1] == 'D') {  // index
        lineFeed();
        i += 2;
        continue;
      }
      if (bytes[i + 1] == '7') {
        // The pen is saved with the position, so restoring brings the colours back too.
        saved_ = {row_, column_, pen_};
        i += 2;
        continue;
      }
      if (bytes[i + 1] == '8') {
        moving();
        row_ = saved_.row;
        column_ = saved_.column;
        pen_ = saved_.pen;
        i += 2;
        continue;
      }
      if (bytes[i + 1] != '[') return "unknown escape";
      std::size_t j = i + 2;
      while (j < bytes.size() && (bytes[j] == '?' || bytes[j] == ';' || (bytes[j] >= '0' && bytes[j] <= '9'))) ++j;
      if (j >= bytes.size()) return "CSI cut short";
      if (std::string error = csi(bytes.substr(i + 2, j - i - 2), bytes[j]); !error.empty()) return error;
      i = j + 1;
    } else if (byte == 0x07) {
      ++bells_;
      ++i;
    } else if (byte == '\r') {
      moving();
      column_ = 1;
      ++i;
    } else if (byte == '\n') {
      lineFeed();
      ++i;
    } else if (byte < 0x20 || byte == 0x7F) {
      return "raw control byte " + std::to_string(byte);
    } else {
      // The lead byte gives the UTF-8 length; a glyph cut short by the end of the bytes is not
      // found in the map and is reported.
      const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      const auto found = glyphCodes().find(std::string(bytes.substr(i, length)));
      if (found == glyphCodes().end()) return "not a glyph of the set";
      put(found->second);
      i += length;
    }
  }
  return "";
}

}  // namespace terminal_test
