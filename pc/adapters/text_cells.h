#pragma once
// The text modes as the monitor shows them. Each adapter resolves its cells (character code and
// the colours its attribute rules give) and hands them here; this is the one place that turns
// cells into pixels. There is no character generator yet: a cell shows its background and, for a
// character that is not blank, a simple shape in its foreground colour (blocks, halves and shades
// as themselves, every other character as a plain block).
#include <cstdint>
#include <vector>

#include "pc/pc.h"

namespace pc {

struct TextCell {
  std::uint8_t character = 0x20;
  std::uint32_t foreground = 0;  // 0xRRGGBB
  std::uint32_t background = 0;
  bool underline = false;
};

struct TextScreen {
  int columns = 80;
  int rows = 25;
  int cellWidth = 8;  // 8 or 9 dots
  int cellHeight = 16;
  bool lineGraphics = false;    // the ninth column repeats the eighth for characters C0h-DFh
  std::vector<TextCell> cells;  // row by row, columns * rows of them
};

Frame renderText(const TextScreen& screen);

}  // namespace pc
