// The character generator's console font reader (PSF 1 and 2, with their Unicode tables) over
// bytes as the font files: the input split in two, the 16-line font and the mapped smaller ones.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "pc/board/console_font.h"
#include "pc/board/console_font_files.h"

namespace {

std::span<const std::uint8_t> tallFont;
std::span<const std::uint8_t> mappedFonts;

}  // namespace

// In place of the system folder's files, as a platform without that folder links its own.
std::optional<std::vector<std::uint8_t>> pc::readConsoleFontFile(const char* file) {
  const std::span<const std::uint8_t> bytes =
      std::strcmp(file, pc::kFont16File) == 0 ? tallFont : mappedFonts;
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes say where the 16-line font ends, in units of 16 bytes.
  const std::size_t wanted = static_cast<std::size_t>(data[0] | (data[1] << 8)) * 16;
  const std::size_t split = std::min(size - 2, wanted);
  tallFont = std::span(data + 2, split);
  mappedFonts = std::span(data + 2 + split, size - 2 - split);
  (void)pc::readConsoleFonts();
  return 0;
}
