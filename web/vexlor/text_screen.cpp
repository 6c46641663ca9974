#include "web/vexlor/text_screen.h"

#include <cstdint>

#include "pc/adapters/ports.h"
#include "pc/adapters/vga_modes.h"
#include "pc/adapters/video_bios_numbers.h"
#include "rgbi/rgbi_colours.h"

namespace web {

namespace {

// Text mode 03h as the VGA BIOS sets it, from the BIOS's own mode table: its cells, the
// cursor's scan lines, attribute bit 7 blinking, the line characters' ninth column drawn, and
// the 16 colours of the RGBI monitor. Its 449-line frames come 70.086 times a second.
const pc::BiosMode& colourText() {
  static const pc::BiosMode& mode = *pc::findVgaMode(pc::video_modes::kColourText);
  return mode;
}

int cursorLine(std::uint8_t crtcIndex) {
  return colourText().registers.crtc[crtcIndex] & pc::reg::kCrtcCursorLineMask;
}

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
  text.cellWidth = colourText().geometry.cellWidth;
  text.cellHeight = colourText().geometry.cellHeight;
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
                 .firstLine = cursorLine(pc::reg::kCrtcCursorStart),
                 .lastLine = cursorLine(pc::reg::kCrtcCursorEnd)};
  return text;
}

}  // namespace web
