#pragma once
// What a display adapter's scan-out gives.
#include <cstdint>
#include <vector>

namespace pc {

// An RGB picture of the emulated screen at the mode's own resolution, 0xRRGGBB per pixel.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

}  // namespace pc
