// mkplate's input readers (PNG, JPEG, PGM and PPM, told apart by their bytes) over bytes as an
// input file, read through the file path mkplate reads by, then the colour reduction and the
// builder over what they accept, as mkplate runs them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/builder/plate_builder.h"
#include "tools/images/colour_reduction.h"
#include "tools/images/image_reader.h"

namespace {

// Pictures larger than this are refused from their headers, as a too-large picture is by
// mkplate, so a run stays short; the readers' own limits are fuzzed all the same.
constexpr std::size_t kMaxFuzzedPixels = 1 << 18;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tools::ReadLimits limits;
  limits.refuse = [](tools::ImageSize s) {
    return static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) > kMaxFuzzedPixels
               ? std::string("too large to fuzz")
               : std::string();
  };
  static const std::string path = "/tmp/fuzz_image_reader." + std::to_string(::getpid());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  const tools::ImageResult read = tools::readImageFile(path, limits);
  std::remove(path.c_str());
  if (!read.ok) return 0;
  // The depth, dithering and encoding from the input's size, so every one of them is reached.
  constexpr int kDepths[] = {1, 2, 3, 4, 8};
  tools::ReduceOptions options;
  options.bitsPerPixel = kDepths[size % 5];
  options.dither = (size / 5) % 2 != 0;
  const tools::ReduceResult reduced = tools::reduceColours(read.image, options);
  if (!reduced.ok) return 0;
  (void)tools::buildPictureProgram(reduced.picture, (size / 10) % 2 != 0);
  return 0;
}
