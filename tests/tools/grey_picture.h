#pragma once
// The test pictures (PGM files) as grey pictures for the builder, read by mkplate's own readers.
#include <cstdint>
#include <span>
#include <string>

#include "tools/builder/plate_builder.h"

namespace tools_test {

struct GreyResult {
  bool ok = false;
  std::string error;
  tools::GreyPicture picture;
};

// The image in `bytes` as grey levels (its red, which is its grey); refused when it has colour.
GreyResult readGreyPicture(std::span<const std::uint8_t> bytes);

}  // namespace tools_test
