// PNG by libpng: every colour type and depth, expanded to 8-bit RGB, alpha composed over black.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>

#include "tools/images/image_reader.h"

namespace tools {

namespace {

struct PngReading {
  ByteSource* source = nullptr;
  std::string error;
  std::string refusal;  // the size refused before any pixel was read
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
  auto* reading = static_cast<PngReading*>(png_get_error_ptr(png));
  if (reading->error.empty()) reading->error = message;
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep into, png_size_t count) {
  auto* reading = static_cast<PngReading*>(png_get_io_ptr(png));
  if (reading->source->read(into, count) != count) {
    reading->error = reading->source->error().empty()
                         ? "the PNG is truncated"
                         : "cannot read it: " + reading->source->error();
    png_longjmp(png, 1);
  }
}

// One row of RGBA samples into RGB over black.
void composeRow(const std::uint8_t* rgba, std::size_t width, std::uint8_t* rgb) {
  for (std::size_t x = 0; x < width; ++x, rgba += 4, rgb += 3) {
    for (int c = 0; c < 3; ++c) rgb[c] = overBlack(rgba[c], rgba[3], 255);
  }
}

}  // namespace

ImageResult readPng(ByteSource& source, const ReadLimits& limits) {
  PngReading reading;
  reading.source = &source;
  ImageResult result;
  // Everything with a destructor is made before the jump point, for libpng's longjmp.
  std::vector<std::uint8_t> rgba;  // one row of a file that is not interlaced
  // The whole picture of an interlaced file, left uninitialised so that the memory of a file
  // that lies about its size is only taken as its rows come.
  std::unique_ptr<std::uint8_t[]> whole;
  std::vector<png_bytep> rows;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return imageError("out of memory for the PNG reader");
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return imageError(reading.refusal.empty() ? "the PNG is damaged: " + reading.error
                                              : reading.refusal);
  }
  png_set_read_fn(png, &reading, onRead);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);
  const ImageSize size{static_cast<int>(png_get_image_width(png, info)),
                       static_cast<int>(png_get_image_height(png, info))};
  reading.refusal = sizeRefusal(size, limits);
  if (!reading.refusal.empty()) png_longjmp(png, 1);

  png_set_expand(png);  // palettes to RGB, small grey depths to 8 bits, transparency to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const auto width = static_cast<std::size_t>(size.width);
  const auto height = static_cast<std::size_t>(size.height);
  result.image.width = size.width;
  result.image.height = size.height;
  if (passes == 1) {
    rgba.resize(width * 4);
    for (std::size_t y = 0; y < height; ++y) {
      png_read_row(png, rgba.data(), nullptr);
      makeRoomForRow(result.image.rgb, width * 3, height);
      result.image.rgb.resize((y + 1) * width * 3);
      composeRow(rgba.data(), width, &result.image.rgb[y * width * 3]);
    }
  } else {
    whole.reset(new std::uint8_t[width * height * 4]);
    rows.resize(height);
    for (std::size_t y = 0; y < height; ++y) rows[y] = &whole[y * width * 4];
    png_read_image(png, rows.data());
    result.image.rgb.resize(width * height * 3);
    for (std::size_t y = 0; y < height; ++y) composeRow(rows[y], width, &result.image.rgb[y * width * 3]);
  }
  // The rest of the file (its end chunks) is not read: nothing there is used.
  png_destroy_read_struct(&png, &info, nullptr);
  result.ok = true;
  return result;
}

}  // namespace tools
