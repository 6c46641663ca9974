#include "present/png_snapshot.h"

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_replace/replacement.h"
#include "file_replace/whole_file.h"

namespace present {
namespace {

// The hidden temporary files of a file system without unnamed files begin so.
constexpr std::string_view kTemporaryPrefix = ".plate-snapshot-";

}  // namespace

std::string writePngSnapshot(const pc::Frame& frame, const std::string& path) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    return "the emulated screen has no picture to write";
  }
  std::vector<png_byte> rgb(frame.pixels.size() * 3);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const std::uint32_t pixel = frame.pixels[i];
    rgb[i * 3] = static_cast<png_byte>((pixel >> 16) & 0xFF);
    rgb[i * 3 + 1] = static_cast<png_byte>((pixel >> 8) & 0xFF);
    rgb[i * 3 + 2] = static_cast<png_byte>(pixel & 0xFF);
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  const auto stride = static_cast<png_int_32>(frame.width * 3);
  // The file is made in memory first, in room for the largest PNG the frame can make (one
  // encode), then written whole. Should the bound fall short (it may overflow on a 32-bit host),
  // the write says the size it needs, and the frame is encoded once more into that.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<std::uint8_t> file(size);
  bool made = png_image_write_to_memory(&image, file.data(), &size, 0, rgb.data(), stride, nullptr) != 0;
  if (!made && size > file.size()) {
    file.resize(size);
    made = png_image_write_to_memory(&image, file.data(), &size, 0, rgb.data(), stride, nullptr) != 0;
  }
  const std::string why = made ? std::string() : std::string("cannot make the PNG: ") + image.message;
  png_image_free(&image);
  if (!made) return why;
  file.resize(size);
  return file_replace::writeWholeFile(path, file, kTemporaryPrefix);
}

std::string snapshotRefusal(const std::string& path) {
  const int error = file_replace::replacementRefusal(path);
  return error == 0 ? std::string() : "cannot write " + path + ": " + std::strerror(error);
}

}  // namespace present
