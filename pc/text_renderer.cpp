// Text cells as pixels without a character generator: each cell shows its background and, for a
// character that is not blank, a simple shape in its foreground colour (blocks, halves and shades
// as themselves, every other character as a plain block).
#include "pc/text_renderer.h"

namespace pc {
namespace {

constexpr std::uint8_t kLineGraphicsFirst = 0xC0;
constexpr std::uint8_t kLineGraphicsLast = 0xDF;
constexpr std::uint8_t kBlinkBit = 0x80;

bool blockGlyphPixel(std::uint8_t ch, int x, int y, int cellHeight) {
  const int half = cellHeight / 2;
  switch (ch) {
    case 0x00:
    case 0x20:
    case 0xFF:
      return false;
    case 0xDB:
      return x < 8;
    case 0xDC:
      return x < 8 && y >= half;
    case 0xDF:
      return x < 8 && y < half;
    case 0xDD:
      return x < 4;
    case 0xDE:
      return x >= 4 && x < 8;
    case 0xB0:
      return x < 8 && (x + y) % 4 == 0;
    case 0xB1:
      return x < 8 && (x + y) % 2 == 0;
    case 0xB2:
      return x < 8 && (x + y) % 4 != 0;
    case '_':
      return x < 8 && y == cellHeight - 3;
    case '-':
    case 0xC4:
      return x < 8 && y == half;
    default:
      return x >= 1 && x < 7 && y >= cellHeight / 4 && y < cellHeight - cellHeight / 5;
  }
}

}  // namespace

Frame renderTextScreen(const TextScreen& s) {
  Frame frame;
  frame.width = s.columns * s.cellWidth;
  frame.height = s.rows * s.cellHeight;
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
  for (int row = 0; row < s.rows; ++row) {
    for (int col = 0; col < s.columns; ++col) {
      const std::size_t at = static_cast<std::size_t>(row) * s.columns + col;
      const TextCell cell = at < s.cells.size() ? s.cells[at] : TextCell{};
      const bool blinks = s.blinkAttribute && (cell.attribute & kBlinkBit) != 0;
      const std::uint32_t fg = s.colours[cell.attribute & 0x0F];
      const std::uint32_t bg = s.colours[(cell.attribute >> 4) & (s.blinkAttribute ? 0x07 : 0x0F)];
      const bool drawn = !blinks || s.charactersShown;
      const bool extend = s.lineGraphics && cell.character >= kLineGraphicsFirst &&
                          cell.character <= kLineGraphicsLast;
      const bool cursorHere =
          s.cursor.enabled && s.cursorShown && s.cursor.row == row && s.cursor.column == col;
      for (int y = 0; y < s.cellHeight; ++y) {
        std::uint32_t* line = frame.pixels.data() +
                              static_cast<std::size_t>(row * s.cellHeight + y) * frame.width +
                              static_cast<std::size_t>(col) * s.cellWidth;
        const bool cursorLine = cursorHere && y >= s.cursor.firstLine && y <= s.cursor.lastLine;
        for (int x = 0; x < s.cellWidth; ++x) {
          // The ninth column is the background, or the eighth again for the line characters.
          const int gx = x < 8 ? x : (extend ? 7 : -1);
          const bool lit = cursorLine || (drawn && gx >= 0 &&
                                          blockGlyphPixel(cell.character, gx, y, s.cellHeight));
          line[x] = lit ? fg : bg;
        }
      }
    }
  }
  return frame;
}

}  // namespace pc
