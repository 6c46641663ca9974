// The character generator's fonts on the page: the console font files, unpacked at build time
// from the Debian packages and packaged into the page (the page has no zlib and no file system).
#include <string_view>

#include "pc/board/console_font_files.h"
#include "web/shared/packaged_files.h"

namespace pc {

std::optional<std::vector<std::uint8_t>> readConsoleFontFile(const char* file) {
  constexpr std::string_view kCompressed = ".gz";  // the system's files are packaged unpacked
  std::string_view name(file);
  if (name.ends_with(kCompressed)) name.remove_suffix(kCompressed.size());
  const auto bytes = web::packagedFile(name);
  if (!bytes) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace pc
