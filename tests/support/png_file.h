#pragma once
// Reading PNG files back for the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace tools_test {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
  bool ok = false;
};

RgbImage readPng(const std::string& path);

}  // namespace tools_test
