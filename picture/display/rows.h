#pragma once
// Copying the stored picture rows into display memory.
#include <cstdint>

#include "picture/machine_services.h"

namespace picture {

struct Viewer;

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

// Draws the whole picture through the layout the mode set filled in.
void drawPicture(MachineServices& machine, Viewer& viewer);

// Sets up the cursor for the picture's first row (part of drawPicture; exposed for tests).
void startRowCursor(MachineServices& machine, Viewer& viewer);

// One run-length row into a linear destination; `source` is moved on past the codes consumed,
// each of which also counts in the cursor's sourceStride and is taken from its sourceLeft.
// Returns the bytes produced.
std::int32_t decodeRow(MachineServices& machine, Viewer& viewer, FarPtr destination,
                       FarPtr& source);

// Sequencer map mask: which planes receive the bytes written next.
void setMapMask(MachineServices& machine, std::uint8_t mask);

}  // namespace picture
