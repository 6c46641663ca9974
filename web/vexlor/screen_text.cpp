/*
 * Walks the cells row by row, counting from 1; the line break goes before each row but the first,
 * so none ends the text.
 */
#include "web/vexlor/screen_text.h"

#include "terminal/cp437.h"

namespace web {

std::string screenText(const readout::ScreenModel& screen) {
  using readout::ScreenModel;
  std::string text;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    if (row > 1) text += '\n';
    for (int column = 1; column <= ScreenModel::kCols; ++column) {
      text += terminal::glyphUtf8(screen.cell(row, column).ch);
    }
  }
  return text;
}

}  // namespace web
