#include "web/vexlor_text_screen.h"

#include <cstdint>

#include "rgbi/rgbi_colours.h"

namespace web {

namespace {

// Text mode 03h as the VGA BIOS sets it: 9 by 16 cells, the cursor on scan lines 13 and 14 (CRTC
// registers 0Ah and 0Bh), attribute bit 7 blinking, the line characters' ninth column drawn,
// and its 16 colours those of the RGBI monitor. Its 449-line frames come 70.086 times a second.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;
constexpr double kFramesPerSecond = 70.086;
constexpr double kMillisPerSecond = 1000.0;

constexpr int kBlinkingForeground = 16;  // the screen model's foregrounds 16-31 blink
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr int kBackgroundShift = 4;

std::uint8_t attributeOf(const readout::Cell& cell) {
  const bool blinks = cell.fg >= kBlinkingForeground;
  const int foreground = blinks ? cell.fg - kBlinkingForeground : cell.fg;
  return static_cast<std::uint8_t>((blinks ? kBlinkBit : 0) | (cell.bg << kBackgroundShift) |
                                   foreground);
}

}  // namespace

BlinkPhases blinkPhasesAt(double pageMillis) {
  const auto frame = static_cast<std::uint64_t>(pageMillis * kFramesPerSecond / kMillisPerSecond);
  return {.characters = pc::characterPhase(frame), .cursor = pc::cursorPhase(frame)};
}

pc::TextScreen textScreenOf(const readout::ScreenModel& screen, bool cursorShown,
                            BlinkPhases phases) {
  using readout::ScreenModel;
  pc::TextScreen text;
  text.columns = ScreenModel::kCols;
  text.rows = ScreenModel::kRows;
  text.cellWidth = kCellWidth;
  text.cellHeight = kCellHeight;
  text.colours = rgbi::kColours;
  text.blinkAttribute = true;
  text.lineGraphics = true;
  text.charactersShown = phases.characters;
  text.cursorShown = phases.cursor;
  text.cells.reserve(static_cast<std::size_t>(ScreenModel::kRows) * ScreenModel::kCols);
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kCols; ++column) {
      const readout::Cell& cell = screen.cell(row, column);
      text.cells.push_back({.character = cell.ch, .attribute = attributeOf(cell)});
    }
  }
  // A pending cursor stands on column 80 of its row, where the program left it.
  text.cursor = {.enabled = cursorShown,
                 .row = screen.rawRow() - 1,
                 .column = screen.rawColumn() - 1,
                 .firstLine = kCursorFirstLine,
                 .lastLine = kCursorLastLine};
  return text;
}

}  // namespace web
