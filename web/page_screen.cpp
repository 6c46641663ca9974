/*
 * Unpacks a frame's pixels into canvas bytes: 0x123456 becomes 0x12, 0x34, 0x56, 0xFF.
 */
#include "web/page_screen.h"

namespace web {

namespace {
constexpr std::uint8_t kOpaque = 0xFF;
}  // namespace

void PageScreen::show(const pc::Frame& frame) {
  width_ = frame.width;
  height_ = frame.height;
  // Resizing may move the buffer, so a pointer from rgba() holds only until the next show().
  rgba_.resize(frame.pixels.size() * 4);
  std::uint8_t* out = rgba_.data();
  for (const std::uint32_t rgb : frame.pixels) {
    out[0] = static_cast<std::uint8_t>(rgb >> 16);
    out[1] = static_cast<std::uint8_t>(rgb >> 8);
    out[2] = static_cast<std::uint8_t>(rgb);
    out[3] = kOpaque;
    out += 4;
  }
  ++generation_;
}

}  // namespace web
