#pragma once
// Holding the picture on screen, and the way back to text mode.
#include <cstdint>

#include "machine_services/machine_services.h"

namespace picture {

struct Viewer;

inline constexpr std::uint8_t kUserTickVector = 0x1C;
inline constexpr std::uint16_t kTicksPerSecond = 18;

// Waits for one key and keeps its character code as the exit code.
void keyWait(machine_services::MachineServices& machine, Viewer& viewer);
// Waits waitSeconds x 18 timer ticks (or less, after a key with /KEY).
void timedWait(machine_services::MachineServices& machine, Viewer& viewer);
void returnToText(machine_services::MachineServices& machine, Viewer& viewer);

}  // namespace picture
