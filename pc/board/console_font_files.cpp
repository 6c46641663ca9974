/*
 * Unpacks one font file from the console font folder into memory, in 16 KB pieces.
 */
#include "pc/board/console_font_files.h"

#include <zlib.h>

#include <string>

#include "pc/board/console_font.h"

namespace pc {

std::optional<std::vector<std::uint8_t>> readConsoleFontFile(const char* file) {
  const std::string path = std::string(kConsoleFontFolder) + "/" + file;
  gzFile gz = gzopen(path.c_str(), "rb");
  if (gz == nullptr) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[16384];
  int got = 0;
  while ((got = gzread(gz, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  const bool failed = got < 0;
  gzclose(gz);
  // A read error part-way discards the bytes gathered so far instead of passing on part of a font.
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace pc
