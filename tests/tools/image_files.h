#pragma once
// Making image files in memory for the tests: PNG of any colour type and depth, JPEG, PPM.
#include <cstdint>
#include <string>
#include <vector>

namespace tools_test {

// `samples` in the PNG's own order, 16-bit ones most significant byte first.
std::string pngFile(int width, int height, int colourType, int bitDepth,
                    const std::vector<std::uint8_t>& samples, bool interlaced = false);
std::string jpegFile(int width, int height, const std::vector<std::uint8_t>& rgb, int quality,
                     bool progressive = false);
std::string ppmFile(int width, int height, const std::vector<std::uint8_t>& rgb);

// Colour pictures to make files of: a smooth gradient, and flat blocks of colours.
std::vector<std::uint8_t> gradient(int width, int height);
std::vector<std::uint8_t> blocks(int width, int height, const std::vector<std::uint32_t>& colours,
                                 int across);

}  // namespace tools_test
