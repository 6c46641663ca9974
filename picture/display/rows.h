#pragma once
// Copying the stored picture rows into display memory.
#include <cstdint>

#include "machine_services/machine_services.h"

namespace picture {

struct Viewer;

// Draws the whole picture through the layout the mode set filled in.
void drawPicture(machine_services::MachineServices& machine, Viewer& viewer);

// Sequencer map mask: which planes receive the bytes written next.
void setMapMask(machine_services::MachineServices& machine, std::uint8_t mask);

}  // namespace picture
