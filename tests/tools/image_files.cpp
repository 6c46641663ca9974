/*
 * Makes test pictures and encodes them in memory, so no file is written. The picture makers return
 * three bytes a pixel, row by row from the top, which is the order the JPEG and PPM encoders take;
 * the PNG encoder takes rows packed as its colour type and depth require. The encoders work out
 * row positions from the width and height, so the samples must fill all the rows.
 */
#include "image_files.h"

#include <png.h>

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <cstdlib>

namespace tools_test {

namespace {
// libpng hands over the file piece by piece; the pointer is the string given to png_set_write_fn.
void appendPng(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), count);
}
void flushPng(png_structp) {}
}  // namespace

std::string pngFile(int width, int height, int colourType, int bitDepth,
                    const std::vector<std::uint8_t>& samples, bool interlaced) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on an error, which ends the test program instead of returning half a
  // file.
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(png, &out, appendPng, flushPng);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
               colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // 7 passes when interlaced, otherwise 1. Each pass is given all the rows, and libpng picks the
  // pixels it needs.
  const int passes = png_set_interlace_handling(png);
  // Counts packed bytes: two 2-bit grey pixels take 1, two 16-bit RGB pixels 12.
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      png_write_row(png, &samples[static_cast<std::size_t>(y) * rowBytes]);
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string jpegFile(int width, int height, const std::vector<std::uint8_t>& rgb, int quality,
                     bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs the colour space set above, and comes before quality and progression because it would
  // overwrite them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<std::size_t>(info.next_scanline) *
                                              static_cast<std::size_t>(width) * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The buffer and its size are final only after jpeg_finish_compress. The library allocated the
  // buffer with malloc, so it is freed here once copied.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

std::string ppmFile(int width, int height, const std::vector<std::uint8_t>& rgb) {
  return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
         std::string(rgb.begin(), rgb.end());
}

std::vector<std::uint8_t> gradient(int width, int height) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Runs from 0 to exactly 255 at the last column; width and height must be at least 2 for
      // these divisions.
      rgb.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
      rgb.push_back(static_cast<std::uint8_t>(y * 255 / (height - 1)));
      rgb.push_back(static_cast<std::uint8_t>(255 - (x + y) * 255 / (width + height - 2)));
    }
  }
  return rgb;
}

std::vector<std::uint8_t> blocks(int width, int height, const std::vector<std::uint32_t>& colours,
                                 int across) {
  const int down = static_cast<int>(colours.size()) / across;
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Scales the pixel to a block. With 6 colours, 3 across, in a 30 by 20 picture, pixel (15,
      // 12) is in block row 1, column 1: colour 4.
      const std::uint32_t c = colours[static_cast<std::size_t>((y * down / height) * across + x * across / width)];
      rgb.push_back(static_cast<std::uint8_t>(c >> 16));
      rgb.push_back(static_cast<std::uint8_t>(c >> 8));
      rgb.push_back(static_cast<std::uint8_t>(c));
    }
  }
  return rgb;
}

}  // namespace tools_test
