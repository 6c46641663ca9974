#pragma once
// The emulated screen as terminal output: a graphics picture in half-block cells (the upper and
// lower half of each cell one pixel each, in 24-bit colour) scaled into the largest 4:3 box of the
// terminal; a text screen as its characters in their colours when the terminal is big enough.
// Each draw sends only the cells that changed since the one before.
#include <cstdint>
#include <string>
#include <vector>

#include "pc/board/text_renderer.h"
#include "pc/pc.h"
#include "present/monitor_shape.h"

namespace present {

// One terminal cell of a picture: the colour of its upper and its lower half.
struct HalfBlockCell {
  std::uint32_t top = 0;
  std::uint32_t bottom = 0;
  bool operator==(const HalfBlockCell&) const = default;
};

// `frame` averaged into `columns` by `rows` cells (2 * rows pixels high), the picture in the
// 4:3 box of that area and black around it.
std::vector<HalfBlockCell> halfBlockCells(const pc::Frame& frame, int columns, int rows);

class TerminalPicture {
 public:
  // The bytes that bring the terminal (`columns` by `rows`) from what this drew last to the
  // picture; everything when the size changed or after forget().
  std::string draw(const pc::Frame& frame, int columns, int rows);
  std::string draw(const pc::TextScreen& text, int columns, int rows);
  void forget();

  // The picture as plain lines for the ordinary screen (no cursor movement), each line ending in
  // a colour reset and a line feed: what stays in the terminal after the program.
  static std::string lines(const pc::Frame& frame, int columns, int rows);

 private:
  enum class Kind { None, Picture, Text };
  struct TextCellDrawn {
    std::uint8_t character = 0;
    std::uint32_t fg = 0;
    std::uint32_t bg = 0;
    bool operator==(const TextCellDrawn&) const = default;
  };
  bool sameLayout(Kind kind, int columns, int rows) const {
    return kind_ == kind && columns_ == columns && rows_ == rows;
  }

  Kind kind_ = Kind::None;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<HalfBlockCell> cells_;
  std::vector<TextCellDrawn> text_;
};

}  // namespace present
