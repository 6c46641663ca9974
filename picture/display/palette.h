#pragma once
// Colour tables: the 16-colour palette, the 256-colour DAC and the fades.
#include <cstdint>

#include "machine_services/machine_services.h"

namespace picture {

struct Viewer;

void loadPalette16(machine_services::MachineServices& machine, Viewer& viewer);
void loadDac256(machine_services::MachineServices& machine, Viewer& viewer);
void fadeIn(machine_services::MachineServices& machine, Viewer& viewer);
void fadeOut(machine_services::MachineServices& machine, Viewer& viewer);
// Returns once no vertical retrace is in progress.
void waitRetraceEnd(machine_services::MachineServices& machine);

// The EGA palette value (rgbRGB bits) of one palette entry.
std::uint8_t egaPaletteValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// Colour-table entries a fade writes for a depth.
std::uint16_t fadeEntries(std::int16_t bitsPerPixel);

}  // namespace picture
