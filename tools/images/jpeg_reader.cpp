// JPEG by libjpeg: grey, colour and CMYK files as 8-bit RGB; decoded at a smaller scale by the
// DCT itself when the caller needs no more.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "tools/images/image_reader.h"

namespace tools {

namespace {

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  std::string message;
  std::string refusal;  // the size refused before any pixel was read
};

struct JpegSource {
  jpeg_source_mgr manager;
  ByteSource* source;
  std::string readError;
};

[[noreturn]] void onError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  char text[JMSG_LENGTH_MAX] = {};
  (*info->err->format_message)(info, text);
  if (error->message.empty()) error->message = text;
  std::longjmp(error->jump, 1);
}

void onMessage(j_common_ptr, int) {}

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info) {
  auto* src = reinterpret_cast<JpegSource*>(info->src);
  const std::span<const std::uint8_t> bytes = src->source->next();
  if (bytes.empty()) {
    src->readError = src->source->error();
    ERREXIT(info, JERR_INPUT_EOF);  // a cut-off file is refused, not padded out
  }
  src->manager.next_input_byte = bytes.data();
  src->manager.bytes_in_buffer = bytes.size();
  return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
  auto* src = reinterpret_cast<JpegSource*>(info->src);
  auto left = static_cast<std::size_t>(count > 0 ? count : 0);
  while (left > src->manager.bytes_in_buffer) {
    left -= src->manager.bytes_in_buffer;
    src->manager.bytes_in_buffer = 0;
    fillInput(info);
  }
  src->manager.next_input_byte += left;
  src->manager.bytes_in_buffer -= left;
}

void termSource(j_decompress_ptr) {}

// The DCT's reduced scales lose detail that the fit's own filter would keep: the picture is
// decoded at no less than this many times the size the caller needs in each direction...
constexpr unsigned kNeededMargin = 2;
// ...and at its full size where the scale that gives that would be above this many eighths (the
// time saved is then small).
constexpr unsigned kMostReducedEighths = 4;

// The eighths scale (1/8 to 8/8) to decode at for a picture of `size` of which `needed` is used.
unsigned scaleEighths(ImageSize size, ImageSize needed) {
  for (unsigned m = 1; m <= kMostReducedEighths; ++m) {
    const auto scaled = [m](int side) { return (static_cast<unsigned>(side) * m + 7) / 8; };
    if (scaled(size.width) >= kNeededMargin * static_cast<unsigned>(needed.width) &&
        scaled(size.height) >= kNeededMargin * static_cast<unsigned>(needed.height)) {
      return m;
    }
  }
  return 8;
}

}  // namespace

ImageResult readJpeg(ByteSource& source, const ReadLimits& limits) {
  jpeg_decompress_struct info{};
  JpegError error{};
  JpegSource src{};
  ImageResult result;
  std::vector<std::uint8_t> row;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = onError;
  error.manager.emit_message = onMessage;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    if (!error.refusal.empty()) return imageError(error.refusal);
    if (!src.readError.empty()) return imageError("cannot read it: " + src.readError);
    return imageError("the JPEG is damaged: " + error.message);
  }
  jpeg_create_decompress(&info);
  src.source = &source;
  src.manager.init_source = initSource;
  src.manager.fill_input_buffer = fillInput;
  src.manager.skip_input_data = skipInput;
  src.manager.resync_to_restart = jpeg_resync_to_restart;
  src.manager.term_source = termSource;
  info.src = &src.manager;
  jpeg_read_header(&info, TRUE);

  const ImageSize size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
  error.refusal = sizeRefusal(size, limits);
  if (!error.refusal.empty()) std::longjmp(error.jump, 1);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  if (limits.needed) {
    info.scale_num = scaleEighths(size, limits.needed(size));
    info.scale_denom = 8;
  }
  jpeg_start_decompress(&info);

  const auto width = static_cast<std::size_t>(info.output_width);
  const auto height = static_cast<std::size_t>(info.output_height);
  const auto components = static_cast<std::size_t>(info.output_components);
  result.image.width = static_cast<int>(width);
  result.image.height = static_cast<int>(height);
  row.resize(width * components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    makeRoomForRow(result.image.rgb, width * 3, height);
    if (cmyk) {
      // Adobe's files store CMYK inverted: each sample is the light left, K the darkness too.
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* p = &row[x * 4];
        for (int c = 0; c < 3; ++c) result.image.rgb.push_back(overBlack(p[c], p[3], 255));
      }
    } else {
      result.image.rgb.insert(result.image.rgb.end(), row.begin(), row.end());
    }
  }
  // The rest of the file is not read: nothing after the last row is used.
  jpeg_destroy_decompress(&info);
  result.ok = true;
  return result;
}

}  // namespace tools
