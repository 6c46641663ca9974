#pragma once
// A picture as the readers deliver it: 8-bit red, green and blue, alpha already composed.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A rectangle of an image's pixels.
struct PixelArea {
  int left = 0;
  int top = 0;
  int width = 0;  // 0: the whole image
  int height = 0;

  bool holds(std::size_t x, std::size_t y) const {
    return width == 0 || (x >= static_cast<std::size_t>(left) && y >= static_cast<std::size_t>(top) &&
                          x < static_cast<std::size_t>(left + width) &&
                          y < static_cast<std::size_t>(top + height));
  }
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top first
  bool grey = false;              // every pixel has red = green = blue
  // Where the picture is: a picture fitted to a screen has the black screen around it, which no
  // error diffusion of the picture reaches.
  PixelArea picture;

  std::size_t pixelCount() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
};

struct ImageResult {
  bool ok = false;
  std::string error;  // what is wrong with the file, for the user
  RgbImage image;
};

inline ImageResult imageError(std::string message) {
  ImageResult result;
  result.error = std::move(message);
  return result;
}

// Room for one more row of `rowBytes` in `rgb`, taken as the rows arrive: doubling, never past
// the `height` rows the header gives. A file that lies about its size costs only what it holds.
inline void makeRoomForRow(std::vector<std::uint8_t>& rgb, std::size_t rowBytes, std::size_t height) {
  const std::size_t needed = rgb.size() + rowBytes;
  if (needed <= rgb.capacity()) return;
  rgb.reserve(std::min(height * rowBytes, std::max(needed, 2 * rgb.capacity())));
}

// True when every pixel is a grey (red = green = blue).
bool allGrey(const std::vector<std::uint8_t>& rgb);

}  // namespace tools
