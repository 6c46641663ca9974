#pragma once
// Builds picture program files: the MZ header, the entry jump, the PictureHeader with its palette,
// the viewer's region (the viewer in 8086 code, picture/dos_viewer/), the stack and the rows.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "picture/records/image_layout.h"

namespace tools {

// An 8-bit grey picture, one byte per pixel, rows top first.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height
};

// A picture of palette indices (0 to 2^bits - 1) with the palette it is shown with.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 8;
  std::vector<std::uint8_t> pixels;   // width * height palette indices
  std::vector<std::uint8_t> palette;  // 768 bytes: red, green, blue per entry
};

struct PlateOptions {
  int bitsPerPixel = 8;    // 1, 2, 3, 4 or 8
  bool runLength = false;  // rowEncoding 2 instead of 1
};

struct BuildResult {
  bool ok = false;
  std::string error;               // why the picture cannot be made into a program
  std::vector<std::uint8_t> file;  // the whole executable
};

inline constexpr int kMaxPictureSide = 32767;
inline constexpr char kCreator[] = "ImagoLithoCraft 7.0";
inline constexpr std::size_t kCreatorBytes = 25;
inline constexpr std::uint16_t kVersionMajor = 1;
inline constexpr std::uint16_t kVersionMinor = 5;

// The emulated PC puts a program's segment prefix at segment 0800h, with the load image 10h
// paragraphs on; a DOS with drivers loaded leaves less, so we allow for a prefix as high as 0A00h.
// The image has to end below the display memory at A000h: at most this many bytes (600 KB).
inline constexpr std::uint16_t kLatestPspSegment = 0x0A00;
inline constexpr std::size_t kMaxImageBytes =
    (std::size_t{0xA000} - kLatestPspSegment - 0x10) * 16;

// The bytes the picture rows may take: the load image less everything before the rows.
inline constexpr std::size_t kMaxRowsBytes = kMaxImageBytes - picture::kRowsOffset;

BuildResult buildPictureProgram(const GreyPicture& picture, const PlateOptions& options);
BuildResult buildPictureProgram(const IndexedPicture& picture, bool runLength);

// The bytes a picture's rows take stored raw, and the fewest they can take run-length encoded
// (every row one run after another). Known from the size alone, before any pixel is read.
std::size_t rawRowsBytes(int width, int height, int bitsPerPixel);
std::size_t leastRunLengthRowsBytes(int width, int height, int bitsPerPixel);

// The palette for a depth: the grey ramp for 8 bits, the grey levels spread evenly over the
// 2^bits entries for 2 to 4 bits (the rest zero), all zero for 1 bit.
std::vector<std::uint8_t> greyPalette(int bitsPerPixel);

// The grey level 0-255 turned into a pixel value of the depth.
std::uint8_t quantise(std::uint8_t grey, int bitsPerPixel);

// One row of palette indices as stored raw: one byte a pixel for 8 bits; bit 7 leftmost for 1 bit;
// `bits` plane rows of (width + 7) / 8 bytes, plane 0 first, for 2 to 4 bits.
std::vector<std::uint8_t> packIndexRow(std::span<const std::uint8_t> indexRow, int bitsPerPixel);

// Bytes of one stored row (8 and 1 bits), or of one plane row (2 to 4 bits).
int storedRowBytes(int width, int bitsPerPixel);

// Appends the run-length codes of `bytes`: runs C0h|count (1-63) + value, values below C0h
// alone as literals, values from C0h always as runs.
void appendRunLength(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);

}  // namespace tools
