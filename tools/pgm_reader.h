#pragma once
// Reading binary grey-scale PGM images (P5, maxval up to 255) into 8-bit grey pictures.
#include <cstdint>
#include <span>
#include <string>

#include "tools/builder/plate_builder.h"

namespace tools {

struct PgmResult {
  bool ok = false;
  std::string error;  // what is wrong with the file, for the user
  GreyPicture picture;
};

// Parses a whole file. Comments (# to the end of the line) may stand between the header fields;
// levels are scaled from 0..maxval to 0..255. Sides above kMaxPictureSide are refused before any
// pixel is read.
PgmResult parsePgm(std::span<const std::uint8_t> file);

}  // namespace tools
