/*
 * Decodes a PNG file into packed RGB bytes through libpng's simplified API, with `ok` set only
 * after the whole read succeeds.
 */
#include "tests/support/png_file.h"

#include <png.h>

namespace tools_test {

RgbImage readPng(const std::string& path) {
  RgbImage result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return result;
  // Set before PNG_IMAGE_SIZE, which works out the buffer size from this format.
  image.format = PNG_FORMAT_RGB;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  result.ok = png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return result;
}

}  // namespace tools_test
