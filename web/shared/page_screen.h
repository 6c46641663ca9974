#pragma once
// The screen the page's canvas shows: a frame of the emulated display as RGBA bytes, the canvas's
// own layout, at the frame's own resolution. Whatever a program's platform shows (a graphics mode,
// a text screen through the character generator) reaches the page as a pc::Frame.
#include <cstdint>
#include <vector>

#include "pc/pc.h"

namespace web {

// A rectangle of the screen that changed, in pixels.
struct ChangedRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class PageScreen {
 public:
  void show(const pc::Frame& frame);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint8_t* rgba() const { return rgba_.data(); }
  // Counts the frames shown, so the page draws only what is new.
  std::uint32_t generation() const { return generation_; }
  // What changed since the frame before: bands of rows that changed, each with the columns that
  // changed in any of its rows (the whole screen when its size changed). The page puts only these
  // on its canvas; taken back by changesTaken().
  const std::vector<ChangedRect>& changes() const { return changes_; }
  void changesTaken() { changes_.clear(); }

 private:
  void noteChangedRow(int y, int first, int last);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
  std::uint32_t generation_ = 0;
  std::vector<ChangedRect> changes_;
};

}  // namespace web
