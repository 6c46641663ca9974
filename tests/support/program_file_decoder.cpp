/*
 * Unpacks the pixel rows of a picture program file into one byte per pixel. The header words give
 * the size, depth and coding, then each row is taken in file order, either as whole bytes or as
 * bit planes that are merged. A single read position runs through all rows, so a row that takes
 * too many or too few bytes shifts every later one.
 */
#include "tests/support/program_file_decoder.h"

namespace tools_test {

std::uint16_t word(const std::vector<std::uint8_t>& file, std::size_t at) {
  // Low byte first: 34h 12h reads as 1234h. `at` throws when the file ends before the word.
  return static_cast<std::uint16_t>(file.at(at) | (file.at(at + 1) << 8));
}

namespace {

// Decodes `length` bytes from `at`; run-length codes C0h..FFh repeat the next byte.
bool takeBytes(const std::vector<std::uint8_t>& file, std::size_t& at, bool runLength,
               std::size_t length, std::vector<std::uint8_t>& out) {
  std::size_t produced = 0;
  while (produced < length) {
    if (at >= file.size()) return false;
    const std::uint8_t code = file[at++];
    if (runLength && code >= 0xC0) {
      if (at >= file.size()) return false;
      const std::uint8_t value = file[at++];
      // The low six bits are the count: C3h 41h gives 41h three times. A run reaching past
      // `length` is cut there, so it never carries into the next row or plane.
      for (int i = 0; i < (code & 0x3F) && produced < length; ++i, ++produced) out.push_back(value);
    } else {
      out.push_back(code);
      ++produced;
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decodePixels(const std::vector<std::uint8_t>& file) {
  const std::size_t image = 64;
  const int width = word(file, image + 11);
  const int height = word(file, image + 13);
  const int bytesPerRow = word(file, image + 15);
  const int bits = word(file, image + 17);
  const bool runLength = word(file, image + 19) == 2;
  std::size_t at = image + 0x2960;
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    if (bits == 8) {
      std::vector<std::uint8_t> row;
      // The empty braces make an empty optional, not an empty list of pixels.
      if (!takeBytes(file, at, runLength, static_cast<std::size_t>(bytesPerRow), row)) return {};
      // A stored row may be longer than the picture is wide; the bytes after `width` are dropped.
      pixels.insert(pixels.end(), row.begin(), row.begin() + width);
      continue;
    }
    const int planes = bits == 1 ? 1 : bits;
    // Rounded up to whole bytes: a width of 10 takes 2 bytes in each plane.
    const auto planeBytes = static_cast<std::size_t>(bits == 1 ? bytesPerRow : (width + 7) / 8);
    std::vector<std::vector<std::uint8_t>> plane(static_cast<std::size_t>(planes));
    for (auto& p : plane) {
      if (!takeBytes(file, at, runLength, planeBytes, p)) return {};
    }
    for (int x = 0; x < width; ++x) {
      std::uint8_t value = 0;
      for (int p = 0; p < planes; ++p) {
        // The leftmost pixel is the top bit: x = 10 is in byte 1, shifted down by 5.
        const bool set = (plane[static_cast<std::size_t>(p)][static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
        // Plane p supplies bit p, so a pixel set in planes 0 and 2 has the value 5.
        value = static_cast<std::uint8_t>(value | (set << p));
      }
      pixels.push_back(value);
    }
  }
  return pixels;
}

}  // namespace tools_test
