#pragma once
// Holding the picture on screen, and the way back to text mode.
#include <cstdint>

#include "picture/records/machine_services.h"

namespace picture {

struct Viewer;

inline constexpr std::uint8_t kUserTickVector = 0x1C;
inline constexpr std::uint16_t kTicksPerSecond = 18;

// Waits for one key and keeps its character code as the exit code.
void keyWait(MachineServices& machine, Viewer& viewer);
// Waits waitSeconds x 18 timer ticks (or less, after a key with /KEY).
void timedWait(MachineServices& machine, Viewer& viewer);
void returnToText(MachineServices& machine, Viewer& viewer);

}  // namespace picture
