// mkplate: makes a picture program from an 8-bit grey PGM image.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/file_bytes.h"
#include "tools/pgm_reader.h"
#include "tools/plate_builder.h"

namespace {

constexpr char kUsage[] = "usage: mkplate [--bits 1|2|3|4|8] [--rle] INPUT.pgm OUTPUT\n";

int refuse(const std::string& message) {
  std::fprintf(stderr, "mkplate: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  tools::PlateOptions options;
  std::string input, output;
  int names = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rle") {
      options.runLength = true;
    } else if (arg == "--bits") {
      if (i + 1 >= argc) return refuse("--bits needs a depth: 1, 2, 3, 4 or 8");
      const std::string depth = argv[++i];
      if (depth != "1" && depth != "2" && depth != "3" && depth != "4" && depth != "8") {
        return refuse("--bits " + depth + " is not offered: the depth is 1, 2, 3, 4 or 8");
      }
      options.bitsPerPixel = depth[0] - '0';
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      std::fputs(kUsage, stderr);
      return refuse("unknown option " + arg);
    } else {
      (names == 0 ? input : output) = arg;
      if (++names > 2) {
        std::fputs(kUsage, stderr);
        return refuse("too many file names");
      }
    }
  }
  if (names != 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }

  std::string error;
  const std::vector<std::uint8_t> bytes = tools::readFileBytes(input, error);
  if (!error.empty()) return refuse(error);
  const tools::PgmResult pgm = tools::parsePgm(bytes);
  if (!pgm.ok) return refuse(input + ": " + pgm.error);
  const tools::BuildResult plate = tools::buildPictureProgram(pgm.picture, options);
  if (!plate.ok) return refuse(input + ": " + plate.error);
  error = tools::writeFileBytes(output, plate.file);
  if (!error.empty()) return refuse(error);
  return 0;
}
