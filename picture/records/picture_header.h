#pragma once
// The parameter block at the front of a picture program's load image, and where its fields lie.
#include <cstdint>

namespace picture {

inline constexpr std::uint16_t kPaletteBytes = 768;
inline constexpr std::uint16_t kPaletteEntryBytes = 3;

struct PictureHeader {
  std::uint16_t dataOffset = 0;  // image offset of the rows, worked out at start
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t bytesPerRow = 0;
  std::int16_t bitsPerPixel = 0;
  std::int16_t rowEncoding = 0;  // 2 = run-length rows, anything else raw
  std::uint8_t palette[kPaletteBytes] = {};  // red, green, blue per entry, 0 to 255
};

inline constexpr std::int16_t kRunLengthRows = 2;
// A run-length row's codes: a byte with both top bits set (the mark) repeats the byte after it
// its low six bits' count of times; any other byte stands for itself.
inline constexpr std::uint8_t kRunMark = 0xC0;
inline constexpr std::uint8_t kRunCount = 0x3F;

// Image offsets of the fields the viewer reads.
inline constexpr std::uint16_t kDataOffsetField = 0x0009;
inline constexpr std::uint16_t kWidthField = 0x000B;
inline constexpr std::uint16_t kHeightField = 0x000D;
inline constexpr std::uint16_t kBytesPerRowField = 0x000F;
inline constexpr std::uint16_t kBitsPerPixelField = 0x0011;
inline constexpr std::uint16_t kRowEncodingField = 0x0013;

}  // namespace picture
