/*
 * Appends terminal control sequences to the caller's string without clearing it, so several can go
 * out in one write. The colour functions append parameters only; the introducer, separators and
 * closing m are left to the caller.
 */
#include "terminal/escapes.h"

namespace terminal::escape {
namespace {

// 0xAA5500 becomes 170;85;0, and bits above the low 24 are ignored.
void appendRgb(std::string& out, std::uint32_t rgb) {
  out += std::to_string((rgb >> 16) & 0xFF);
  out += ';';
  out += std::to_string((rgb >> 8) & 0xFF);
  out += ';';
  out += std::to_string(rgb & 0xFF);
}

// CSI, then `count` and `final`.
void appendCounted(std::string& out, int count, char final) {
  out += kIntroducer;
  out += std::to_string(count);
  out += final;
}

// A relative move: CSI, the count's size unless it is 1, and `ahead` or `behind` by its sign.
void appendStep(std::string& out, int by, char ahead, char behind) {
  // A zero step must send nothing, because terminals take a count of 0 as 1.
  if (by == 0) return;
  out += kIntroducer;
  if (by != 1 && by != -1) out += std::to_string(by < 0 ? -by : by);
  out += by > 0 ? ahead : behind;
}

}  // namespace

// Row and column count from 0 here and from 1 in the sequence: (0, 0) sends 1;1H.
void appendCursorTo(std::string& out, int row, int column) {
  out += kIntroducer;
  out += std::to_string(row + 1);
  out += ';';
  out += std::to_string(column + 1);
  out += 'H';
}

// Counts from 1, unlike appendCursorTo. Column 1 is the terminal's default, so (5, 1) sends just
// 5H.
void appendCursorToCell(std::string& out, int row, int column) {
  out += kIntroducer;
  out += std::to_string(row);
  if (column != 1) {
    out += ';';
    out += std::to_string(column);
  }
  out += 'H';
}

void appendCursorToColumn(std::string& out, int column) { appendCounted(out, column, 'G'); }
void appendCursorRows(std::string& out, int by) { appendStep(out, by, 'B', 'A'); }
void appendCursorColumns(std::string& out, int by) { appendStep(out, by, 'C', 'D'); }

// Setting the margins also sends the terminal's cursor home, so a position tracked before it no
// longer holds.
void appendScrollMargins(std::string& out, int top, int bottom) {
  out += kIntroducer;
  out += std::to_string(top);
  out += ';';
  out += std::to_string(bottom);
  out += 'r';
}

void appendScrollUp(std::string& out, int rows) { appendCounted(out, rows, 'S'); }
void appendEraseCharacters(std::string& out, int count) { appendCounted(out, count, 'X'); }

void appendWindowSizeRequest(std::string& out, int rows, int columns) {
  out += kIntroducer;
  out += "8;";
  out += std::to_string(rows);
  out += ';';
  out += std::to_string(columns);
  out += 't';
}

void appendTrueColourForeground(std::string& out, std::uint32_t rgb) {
  out += "38;2;";
  appendRgb(out, rgb);
}

void appendTrueColourBackground(std::string& out, std::uint32_t rgb) {
  out += "48;2;";
  appendRgb(out, rgb);
}

void appendPaletteForeground(std::string& out, int entry) {
  out += "38;5;";
  out += std::to_string(entry);
}

void appendPaletteBackground(std::string& out, int entry) {
  out += "48;5;";
  out += std::to_string(entry);
}

}  // namespace terminal::escape
