#pragma once
// The screen the page's canvas shows: a frame of the emulated display as RGBA bytes, the canvas's
// own layout, at the frame's own resolution. Whatever a program's platform shows (a graphics mode,
// a text screen through the character generator) reaches the page as a pc::Frame.
#include <cstdint>
#include <vector>

#include "pc/pc.h"

namespace web {

class PageScreen {
 public:
  void show(const pc::Frame& frame);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint8_t* rgba() const { return rgba_.data(); }
  // Counts the frames shown, so the page draws only what is new.
  std::uint32_t generation() const { return generation_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
  std::uint32_t generation_ = 0;
};

}  // namespace web
