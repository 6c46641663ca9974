#pragma once
// Copying the stored picture rows into display memory.
#include <cstdint>

#include "picture/records/machine_services.h"

namespace picture {

struct Viewer;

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
