#include "font_file.h"

#include <zlib.h>

namespace present_test {

std::optional<FileGlyph> vgaFontGlyph(std::uint8_t code) {
  gzFile file = gzopen("/usr/share/consolefonts/default8x16.psf.gz", "rb");
  if (file == nullptr) return std::nullopt;
  std::uint8_t bytes[4 + 256 * 16];
  const int got = gzread(file, bytes, sizeof bytes);
  gzclose(file);
  // A PSF1 font of 16 lines: magic 36h 04h, mode, height.
  if (got != static_cast<int>(sizeof bytes) || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != 16)
    return std::nullopt;
  FileGlyph glyph{};
  for (int y = 0; y < 16; ++y) glyph[y] = bytes[4 + code * 16 + y];
  return glyph;
}

}  // namespace present_test
