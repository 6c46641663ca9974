/*
 * Writes the used part of the final screen as coloured text, row by row, giving appendAttributes
 * the row's previous cell so that only changes of colour add bytes.
 */
#include "readout/terminal/screen_dump.h"

#include <algorithm>
#include <optional>

#include "terminal/cp437.h"
#include "terminal/escapes.h"

namespace terminal {

std::string screenDump(const readout::ScreenModel& screen, ColourMode mode) {
  using readout::ScreenModel;
  auto rowHasText = [&](int row) {
    for (int col = 1; col <= ScreenModel::kCols; ++col)
      if (screen.cell(row, col).ch != ' ') return true;
    return false;
  };
  // Without text in these rows this ends at 0 and the result is empty.
  int last = std::min(screen.rawRow(), ScreenModel::kRows);
  while (last > 0 && !rowHasText(last)) --last;

  std::string out;
  for (int row = 1; row <= last; ++row) {
    int end = ScreenModel::kCols;
    while (end > 0 && screen.cell(row, end).ch == ' ') --end;
    // Starts empty on each row, as the reset ending the row before makes the first cell set its
    // colours in full.
    std::optional<readout::Cell> shown;
    for (int col = 1; col <= end; ++col) {
      const readout::Cell& cell = screen.cell(row, col);
      appendAttributes(out, shown, cell, mode);
      shown = cell;
      out += glyphUtf8(cell.ch);
    }
    if (shown) out += escape::kResetAttributes;
    out += "\r\n";
  }
  return out;
}

}  // namespace terminal
