/*
 * Converts each emulated frame to RGBA in a buffer that outlives the call, and compares it with
 * what that buffer held to learn which pixels changed. Changed rows are gathered into rectangles,
 * which pile up over several frames until the page takes them, so a frame the page skipped loses
 * no changes.
 */
#include "web/shared/page_screen.h"

#include <algorithm>
#include <cstring>

namespace web {

namespace {

constexpr std::uint8_t kOpaque = 0xFF;
constexpr int kBytesPerPixel = 4;
// Past this many bands the changes are one rectangle around them all: a canvas takes a few large
// rectangles faster than many small ones.
constexpr std::size_t kMostBands = 16;

}  // namespace

// Rows arrive from top to bottom, so only the last band can touch this one. A band at x 10, width
// 4, joined by a row changed from 8 to 11 becomes x 8, width 6.
void PageScreen::noteChangedRow(int y, int first, int last) {
  if (!changes_.empty()) {
    ChangedRect& band = changes_.back();
    if (band.y + band.height == y) {
      const int left = std::min(band.x, first);
      const int right = std::max(band.x + band.width, last + 1);
      band = {.x = left, .y = band.y, .width = right - left, .height = band.height + 1};
      return;
    }
  }
  changes_.push_back({.x = first, .y = y, .width = last - first + 1, .height = 1});
}

void PageScreen::show(const pc::Frame& frame) {
  const bool resized = frame.width != width_ || frame.height != height_ ||
                       rgba_.size() != frame.pixels.size() * kBytesPerPixel;
  width_ = frame.width;
  height_ = frame.height;
  // Resizing may move the buffer, so a pointer got earlier from rgba() must be fetched again.
  rgba_.resize(frame.pixels.size() * kBytesPerPixel);
  // Changes not yet taken by the page are kept with the new ones.
  if (resized) changes_ = {{.x = 0, .y = 0, .width = width_, .height = height_}};
  std::uint8_t* out = rgba_.data();
  const std::uint32_t* in = frame.pixels.data();
  for (int y = 0; y < height_; ++y) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < width_; ++x, ++in, out += kBytesPerPixel) {
      const std::uint8_t pixel[kBytesPerPixel] = {static_cast<std::uint8_t>(*in >> 16),
                                                  static_cast<std::uint8_t>(*in >> 8),
                                                  static_cast<std::uint8_t>(*in), kOpaque};
      std::uint32_t packed = 0;
      std::uint32_t was = 0;
      std::memcpy(&packed, pixel, kBytesPerPixel);
      std::memcpy(&was, out, kBytesPerPixel);
      if (packed == was) continue;
      std::memcpy(out, &packed, kBytesPerPixel);
      if (first < 0) first = x;
      last = x;
    }
    // After a resize the whole frame is already listed, so single rows would add nothing.
    if (first >= 0 && !resized) noteChangedRow(y, first, last);
  }
  if (changes_.size() > kMostBands) {
    // The edges start inside out, so the first band replaces them all. Bands left from earlier
    // frames count too.
    int left = width_;
    int right = 0;
    int top = height_;
    int bottom = 0;
    for (const ChangedRect& band : changes_) {
      left = std::min(left, band.x);
      right = std::max(right, band.x + band.width);
      top = std::min(top, band.y);
      bottom = std::max(bottom, band.y + band.height);
    }
    changes_ = {{.x = left, .y = top, .width = right - left, .height = bottom - top}};
  }
  // Counts up even when no pixel changed.
  ++generation_;
}

}  // namespace web
