#pragma once
// The test pictures (PGM files) as grey pictures for the builder, read by mkplate's own readers, a
// picture of any size with detail everywhere, and a grey row as the builder stores it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/builder/plate_builder.h"

namespace tools_test {

struct GreyResult {
  bool ok = false;
  std::string error;
  tools::GreyPicture picture;
};

// The image in `bytes` as grey levels (its red, which is its grey); refused when it has colour.
GreyResult readGreyPicture(std::span<const std::uint8_t> bytes);

// A picture with detail in every row and column and the whole grey range, for any size.
tools::GreyPicture detailedGreyPicture(int width, int height);

// One row of grey pixels as the builder stores it raw: each level quantised to the depth, then
// packed as a row of palette indices.
std::vector<std::uint8_t> packGreyRow(std::span<const std::uint8_t> greyRow, int bitsPerPixel);

}  // namespace tools_test
