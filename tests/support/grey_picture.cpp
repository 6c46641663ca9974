/*
 * Turns image bytes and computed patterns into the grey pictures and packed rows that builder
 * tests work with. Reading returns at the first failure with `ok` still false and the reason in
 * `error`, so the picture is filled only for a grey image.
 */
#include "tests/support/grey_picture.h"

#include "tools/images/image_reader.h"

namespace tools_test {

GreyResult readGreyPicture(std::span<const std::uint8_t> bytes) {
  const tools::ImageResult read = tools::readImage(bytes);
  GreyResult result;
  if (!read.ok) {
    result.error = read.error;
    return result;
  }
  if (!read.image.grey) {
    result.error = "the image has colours";
    return result;
  }
  result.picture.width = read.image.width;
  result.picture.height = read.image.height;
  // Sized first, because the loop below takes its bound from this size.
  result.picture.pixels.resize(read.image.pixelCount());
  for (std::size_t i = 0; i < result.picture.pixels.size(); ++i) {
    result.picture.pixels[i] = read.image.rgb[3 * i];
  }
  result.ok = true;
  return result;
}

std::vector<std::uint8_t> packGreyRow(std::span<const std::uint8_t> greyRow, int bitsPerPixel) {
  std::vector<std::uint8_t> indices(greyRow.begin(), greyRow.end());
  // Levels must become indices before packing, which takes indices of the same depth.
  for (std::uint8_t& value : indices) value = tools::quantise(value, bitsPerPixel);
  return tools::packIndexRow(indices, bitsPerPixel);
}

tools::GreyPicture detailedGreyPicture(int width, int height) {
  tools::GreyPicture picture{width, height, {}};
  picture.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The mask wraps the sum: x = 100, y = 0 gives 300, stored as 44.
      picture.pixels[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>((x * 3 + y * 5 + (x * y) / 7) & 0xFF);
    }
  }
  return picture;
}

}  // namespace tools_test
