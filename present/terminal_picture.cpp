/*
 * Turns a graphics frame or a text screen into the escape sequences and characters that show it in
 * a terminal. A frame is first averaged down to two-colour cells, which the picture draw and the
 * plain lines share; a text screen is sent as characters where it fits and otherwise takes the
 * frame's path. Both draws compare each cell with the copy kept from the draw before and skip the
 * equal ones. That copy counts only while the kind of picture and the terminal's size are
 * unchanged, so the returned bytes have to reach the terminal complete and in order.
 */
#include "present/terminal_picture.h"

#include "terminal/cp437.h"
#include "terminal/escapes.h"

namespace present {
namespace {

// The foreground colour paints the cell's upper half and the background its lower half, so one
// character shows two pixels.
constexpr std::string_view kUpperHalfBlock = "\xE2\x96\x80";  // U+2580
using terminal::escape::appendCursorTo;
using terminal::escape::kHideCursor;
using terminal::escape::kShowCursor;

// The reset goes first because a terminal may fill cleared cells with the background colour in
// force.
void clearScreen(std::string& out) {
  out += terminal::escape::kResetAttributes;
  out += terminal::escape::kClearScreen;
}

void colours(std::string& out, std::uint32_t fg, std::uint32_t bg) {
  out += terminal::escape::kIntroducer;
  terminal::escape::appendTrueColourForeground(out, fg);
  out += ';';
  terminal::escape::appendTrueColourBackground(out, bg);
  out += 'm';
}

// The mean colour of the frame's pixels from (x0, y0) to before (x1, y1), each at least one.
std::uint32_t average(const pc::Frame& frame, int x0, int y0, int x1, int y1) {
  // When the picture is enlarged a range can be empty: 320 pixels over a box of 640 give x from 0
  // to 0, widened here to pixel 0. This also keeps the divisor n above zero.
  if (x1 <= x0) x1 = x0 + 1;
  if (y1 <= y0) y1 = y0 + 1;
  std::uint64_t r = 0;
  std::uint64_t g = 0;
  std::uint64_t b = 0;
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* row = frame.pixels.data() + static_cast<std::size_t>(y) * frame.width;
    for (int x = x0; x < x1; ++x) {
      r += (row[x] >> 16) & 0xFF;
      g += (row[x] >> 8) & 0xFF;
      b += row[x] & 0xFF;
    }
  }
  const auto n = static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
  return static_cast<std::uint32_t>(((r / n) << 16) | ((g / n) << 8) | (b / n));
}

}  // namespace

std::vector<HalfBlockCell> halfBlockCells(const pc::Frame& frame, int columns, int rows) {
  std::vector<HalfBlockCell> cells(static_cast<std::size_t>(columns) * rows);
  if (frame.width <= 0 || frame.height <= 0 || columns <= 0 || rows <= 0) return cells;
  const Box box = monitorBox(columns, rows * 2);
  const auto pixel = [&](int x, int y) -> std::uint32_t {
    // Outside the box is black. A box without width or height also ends here, before the divisions
    // by its size.
    if (x < box.x || x >= box.x + box.width || y < box.y || y >= box.y + box.height) return 0;
    // Each range ends where the next begins, so no source pixel is missed: with 320 pixels over
    // 64, pixel 1 takes 5 to 9 and pixel 2 starts at 10.
    const int sx0 = (x - box.x) * frame.width / box.width;
    const int sx1 = (x - box.x + 1) * frame.width / box.width;
    const int sy0 = (y - box.y) * frame.height / box.height;
    const int sy1 = (y - box.y + 1) * frame.height / box.height;
    return average(frame, sx0, sy0, sx1, sy1);
  };
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      cells[static_cast<std::size_t>(row) * columns + col] = {pixel(col, row * 2), pixel(col, row * 2 + 1)};
    }
  }
  return cells;
}

// No draw asks for Kind::None, so the next one finds another layout and sends everything; the old
// cells stay but are not read.
void TerminalPicture::forget() { kind_ = Kind::None; }

std::string TerminalPicture::draw(const pc::Frame& frame, int columns, int rows) {
  std::string out;
  const std::vector<HalfBlockCell> now = halfBlockCells(frame, columns, rows);
  const bool all = !sameLayout(Kind::Picture, columns, rows);
  if (all) {
    out += kHideCursor;
    clearScreen(out);
  }
  // True while the terminal's cursor already stands at the next cell, because the one before it
  // was just written. A skipped cell or a new row needs a cursor move.
  bool placed = false;
  bool coloured = false;
  HalfBlockCell last;
  for (int row = 0; row < rows; ++row) {
    placed = false;
    for (int col = 0; col < columns; ++col) {
      const std::size_t at = static_cast<std::size_t>(row) * columns + col;
      if (!all && now[at] == cells_[at]) {
        placed = false;
        continue;
      }
      // The last column is left alone: writing there could scroll a terminal that wraps.
      if (row == rows - 1 && col == columns - 1) continue;
      if (!placed) appendCursorTo(out, row, col);
      placed = true;
      if (!coloured || !(now[at] == last)) colours(out, now[at].top, now[at].bottom);
      coloured = true;
      last = now[at];
      out += kUpperHalfBlock;
    }
  }
  cells_ = now;
  kind_ = Kind::Picture;
  columns_ = columns;
  rows_ = rows;
  return out;
}

std::string TerminalPicture::draw(const pc::TextScreen& text, int columns, int rows) {
  // An 80 by 25 text in an 80 by 24 terminal goes out as a picture. That draw records
  // Kind::Picture, so text that fits again later is drawn in full.
  if (columns < text.columns || rows < text.rows) {
    return draw(pc::renderTextScreen(text), columns, rows);
  }
  std::string out;
  const bool all = !sameLayout(Kind::Text, columns, rows);
  if (all) {
    out += kHideCursor;
    clearScreen(out);
  }
  const int left = (columns - text.columns) / 2;
  const int top = (rows - text.rows) / 2;
  std::vector<TextCellDrawn> now(static_cast<std::size_t>(text.columns) * text.rows);
  bool placed = false;
  TextCellDrawn last;
  bool coloured = false;
  for (int row = 0; row < text.rows; ++row) {
    placed = false;
    for (int col = 0; col < text.columns; ++col) {
      const std::size_t at = static_cast<std::size_t>(row) * text.columns + col;
      const pc::TextCell cell = at < text.cells.size() ? text.cells[at] : pc::TextCell{};
      const pc::CellLook look = pc::cellLook(text, cell.attribute);
      TextCellDrawn drawn;
      drawn.character = look.characterShown ? cell.character : 0x20;
      drawn.fg = look.foreground;
      drawn.bg = look.background;
      now[at] = drawn;
      // The layout test knows only the terminal's size, so the sizes are compared before text_ is
      // indexed.
      if (!all && text_.size() == now.size() && text_[at] == drawn) {
        placed = false;
        continue;
      }
      // The corner is met only when the text fills the terminal exactly.
      if (row + top == rows - 1 && col + left == columns - 1) continue;
      if (!placed) appendCursorTo(out, row + top, col + left);
      placed = true;
      if (!coloured || last.fg != drawn.fg || last.bg != drawn.bg) colours(out, drawn.fg, drawn.bg);
      coloured = true;
      last = drawn;
      out += terminal::glyphUtf8(drawn.character);
    }
  }
  // Writing cells moves the cursor, so its place is sent last, and on every draw, even when no
  // cell changed.
  if (text.cursor.enabled) {
    appendCursorTo(out, text.cursor.row + top, text.cursor.column + left);
    out += kShowCursor;
  } else {
    out += kHideCursor;
  }
  text_ = std::move(now);
  kind_ = Kind::Text;
  columns_ = columns;
  rows_ = rows;
  return out;
}

std::string TerminalPicture::lines(const pc::Frame& frame, int columns, int rows) {
  const std::vector<HalfBlockCell> cells = halfBlockCells(frame, columns, rows);
  std::string out;
  for (int row = 0; row < rows; ++row) {
    // The last column is left out, so that no terminal wraps the line.
    for (int col = 0; col + 1 < columns; ++col) {
      const HalfBlockCell& cell = cells[static_cast<std::size_t>(row) * columns + col];
      colours(out, cell.top, cell.bottom);
      out += kUpperHalfBlock;
    }
    // Without the reset the last cell's background could run on past the line's end.
    out += terminal::escape::kResetAttributes;
    out += "\n";
  }
  return out;
}

}  // namespace present
