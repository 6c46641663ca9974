/*
 * Turns a grid of resolved text cells into a frame of 0xRRGGBB pixels. renderText sizes the frame,
 * then walks rows, columns, scan lines and dots, asking blockGlyphPixel whether a dot is lit
 * unless the underline already covers it. The glyph test knows only the character and the position
 * in the cell; the colours, the underline and the ninth column are settled by renderText.
 */
#include "pc/adapters/text_cells.h"

namespace pc {
namespace {

constexpr std::uint8_t kFirstLineGraphic = 0xC0;
constexpr std::uint8_t kLastLineGraphic = 0xDF;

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
      // This lights one dot in four along diagonals; B1h lights every second dot and B2h three in
      // four.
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

Frame renderText(const TextScreen& screen) {
  Frame frame;
  frame.width = screen.columns * screen.cellWidth;
  frame.height = screen.rows * screen.cellHeight;
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
  for (int row = 0; row < screen.rows; ++row) {
    for (int col = 0; col < screen.columns; ++col) {
      const TextCell& cell = screen.cells[static_cast<std::size_t>(row * screen.columns + col)];
      const bool repeatsEighth = screen.lineGraphics && cell.character >= kFirstLineGraphic &&
                                 cell.character <= kLastLineGraphic;
      for (int y = 0; y < screen.cellHeight; ++y) {
        std::uint32_t* line = frame.pixels.data() +
                              static_cast<std::size_t>(row * screen.cellHeight + y) * frame.width +
                              col * screen.cellWidth;
        const bool underlined = cell.underline && y == screen.cellHeight - 2;
        for (int x = 0; x < screen.cellWidth; ++x) {
          // Shapes end at dot 7, so dot 8 would show background. Asking for dot 7 again lets C4h
          // or DBh join the next cell.
          const int gx = (x == 8 && repeatsEighth) ? 7 : x;
          const bool lit = underlined || blockGlyphPixel(cell.character, gx, y, screen.cellHeight);
          line[x] = lit ? cell.foreground : cell.background;
        }
      }
    }
  }
  return frame;
}

}  // namespace pc
