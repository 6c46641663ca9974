#pragma once
// Reading PNG, JPEG and binary PGM/PPM images, told apart by their first bytes.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "tools/images/byte_source.h"
#include "tools/images/rgb_image.h"

namespace tools {

// Sides and pixel count the readers take at most, whatever the caller allows.
inline constexpr int kMaxImageSide = 32767;
inline constexpr std::size_t kMaxImagePixels = std::size_t{1} << 26;

struct ImageSize {
  int width = 0;
  int height = 0;
};

struct ReadLimits {
  // Called with the size from the header before any pixel is read: a message refuses the image.
  std::function<std::string(ImageSize)> refuse;
  // The least size the caller will use of an image of this size (0 by 0: all of it). A reader
  // that can decode smaller at no loss, as JPEG can, keeps to at least this.
  std::function<ImageSize(ImageSize)> needed;
};

// The image in `bytes`, with the readers' own limits. One entry point for everything read.
ImageResult readImage(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});
ImageResult readImage(ByteSource& source, const ReadLimits& limits = {});

// The image in a file (or a device or FIFO), reading no more of it than the picture uses.
ImageResult readImageFile(const std::string& path, const ReadLimits& limits = {});

// The readers of each kind; `source` is at the first byte of the file.
ImageResult readNetpbm(ByteSource& source, const ReadLimits& limits);
ImageResult readPng(ByteSource& source, const ReadLimits& limits);
ImageResult readJpeg(ByteSource& source, const ReadLimits& limits);

// The limits every reader applies to a header's size, then the caller's; empty when it may be read.
std::string sizeRefusal(ImageSize size, const ReadLimits& limits);

// Alpha composed over black: the colour times the alpha, rounded.
inline std::uint8_t overBlack(unsigned value, unsigned alpha, unsigned fullScale) {
  return static_cast<std::uint8_t>((value * alpha + fullScale / 2) / fullScale);
}

}  // namespace tools
