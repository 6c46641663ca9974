#pragma once
// Picture programs for the tests: a header, a palette and rows in the load image layout.
#include <cstdint>
#include <string>
#include <vector>

#include "recording_machine.h"

namespace picture_test {

struct TestPicture {
  std::int16_t width = 8;
  std::int16_t height = 1;
  std::int16_t bytesPerRow = 8;
  std::int16_t bitsPerPixel = 8;
  std::int16_t rowEncoding = 1;
  std::vector<std::uint8_t> palette = greyRamp();  // 768 bytes
  std::vector<std::uint8_t> rows;                   // as stored, from image offset 2960h

  static std::vector<std::uint8_t> greyRamp();
};

// The load image (no MZ header) and the whole executable file.
std::vector<std::uint8_t> imageBytes(const TestPicture& picture);
std::vector<std::uint8_t> exeBytes(const TestPicture& picture);

// Where DOS's memory for a program ends: the display memory.
inline constexpr std::uint16_t kTopOfMemory = 0xA000;

// Puts the image at PSP + 10h, and the top of memory and the command tail into the PSP, of the
// scripted machine.
void loadInto(RecordingMachine& machine, const TestPicture& picture, const std::string& tail);

// Run-length codes of one row: runs C0h|n + value, literals below C0h.
std::vector<std::uint8_t> encodeRunLength(const std::vector<std::uint8_t>& row);

// An 8-bit picture whose pixel (x, y) is pattern(x, y), raw or run-length rows.
TestPicture bytePicture(std::int16_t width, std::int16_t height, bool runLength,
                        std::uint8_t (*pattern)(int x, int y));

}  // namespace picture_test
