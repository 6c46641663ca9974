#pragma once
// Where the row drawing stands in the stored picture.
#include <cstdint>

namespace picture {

struct RowCursor {
  std::uint16_t sourceOffset = 0;
  std::uint16_t sourceSegment = 0;
  std::uint16_t rowIndex = 0;
  std::int16_t storeLength = 0;    // bytes of a row (or plane row) stored on screen
  std::int16_t decodedLength = 0;  // bytes of a row (or plane row) once decoded
  std::uint16_t sourceStride = 0;  // bytes the source moves on per row, all planes
  std::int16_t rowsLeft = 0;
  // Run-length rows: bytes the walk may still read before it passes the end of the program's
  // memory. Codes that would lie past it end the row, so every picture ends.
  std::uint32_t sourceLeft = 0;
};

}  // namespace picture
