// mkplate's input readers over bytes as an input file, and the builder over what they accept.
#include <cstdint>
#include <span>

#include "tools/pgm_reader.h"
#include "tools/plate_builder.h"

namespace {

// The one place the readers are called: a reader added to mkplate is one more line here.
bool readPicture(std::span<const std::uint8_t> file, tools::GreyPicture& picture) {
  tools::PgmResult pgm = tools::parsePgm(file);
  if (!pgm.ok) return false;
  picture = std::move(pgm.picture);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tools::GreyPicture picture;
  if (!readPicture(std::span(data, size), picture)) return 0;
  // The depth and encoding from the input's size, so every one of them is reached.
  constexpr int kDepths[] = {1, 2, 3, 4, 8};
  tools::PlateOptions options;
  options.bitsPerPixel = kDepths[size % 5];
  options.runLength = (size / 5) % 2 != 0;
  (void)tools::buildPictureProgram(picture, options);
  return 0;
}
