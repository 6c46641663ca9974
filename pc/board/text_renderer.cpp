/*
 * Turns a grid of character cells into pixels. `cellLook` resolves each attribute to two colours
 * and a visibility flag; `renderTextScreen` then draws the glyph line by line, with the cursor
 * over it. The result depends only on the screen passed in and the font, the blink phases being
 * already settled in the screen's flags.
 */
#include "pc/board/text_renderer.h"

#include "pc/board/console_font.h"

namespace pc {
namespace {

constexpr std::uint8_t kLineGraphicsFirst = 0xC0;
constexpr std::uint8_t kLineGraphicsLast = 0xDF;

// The attribute's fields.
constexpr std::uint8_t kForeground = 0x0F;
constexpr int kBackgroundShift = 4;
constexpr std::uint8_t kBackground = 0x0F;           // bit 7 brightens the background
constexpr std::uint8_t kBackgroundWhenBlinking = 0x07;
constexpr std::uint8_t kBlink = 0x80;                // or blinks the character

}  // namespace

CellLook cellLook(const TextScreen& s, std::uint8_t attribute) {
  const bool blinks = s.blinkAttribute && (attribute & kBlink) != 0;
  // When bit 7 means blinking it must not reach the colour index: attribute 9Fh has background 1
  // with blinking, 9 without.
  const std::uint8_t background = s.blinkAttribute ? kBackgroundWhenBlinking : kBackground;
  return {.foreground = s.colours[attribute & kForeground],
          .background = s.colours[(attribute >> kBackgroundShift) & background],
          .characterShown = !blinks || s.charactersShown};
}

Frame renderTextScreen(const TextScreen& s) {
  Frame frame;
  frame.width = s.columns * s.cellWidth;
  frame.height = s.rows * s.cellHeight;
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
  const ConsoleFont& font = consoleFont(s.cellHeight);
  // A font taller than the cell is cut off; below a shorter one the cell shows background.
  const int glyphLines = font.height < s.cellHeight ? font.height : s.cellHeight;
  for (int row = 0; row < s.rows; ++row) {
    for (int col = 0; col < s.columns; ++col) {
      const std::size_t at = static_cast<std::size_t>(row) * s.columns + col;
      // Cells missing from a short vector are drawn as blanks.
      const TextCell cell = at < s.cells.size() ? s.cells[at] : TextCell{};
      const CellLook look = cellLook(s, cell.attribute);
      const std::uint32_t fg = look.foreground;
      const std::uint32_t bg = look.background;
      const bool drawn = look.characterShown;
      const Glyph& glyph = font.glyph(cell.character);
      const bool extend = s.lineGraphics && cell.character >= kLineGraphicsFirst &&
                          cell.character <= kLineGraphicsLast;
      const bool cursorHere = s.cursor.enabled && s.cursorShown && s.cursor.row == row &&
                              s.cursor.column == col;
      for (int y = 0; y < s.cellHeight; ++y) {
        std::uint32_t* line =
            frame.pixels.data() + static_cast<std::size_t>(row * s.cellHeight + y) * frame.width +
            static_cast<std::size_t>(col) * s.cellWidth;
        // A character in its hidden phase has no lit bits, but the cursor can still cover it.
        const std::uint8_t bits = drawn && y < glyphLines ? glyph[y] : 0;
        // A first line below the last one matches no line, so no cursor appears.
        const bool cursorLine = cursorHere && y >= s.cursor.firstLine && y <= s.cursor.lastLine;
        for (int x = 0; x < s.cellWidth; ++x) {
          // The ninth column is the background, or the eighth again for the line characters.
          const int bit = x < 8 ? x : (extend ? 7 : -1);
          // The glyph's top bit is its leftmost pixel. The cursor fills the full width, ninth
          // column included.
          const bool lit = cursorLine || (bit >= 0 && ((bits >> (7 - bit)) & 1) != 0);
          line[x] = lit ? fg : bg;
        }
      }
    }
  }
  return frame;
}

}  // namespace pc
