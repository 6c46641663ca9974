#pragma once
// Making one 64 KB bank of a super-VGA mode visible at A000h.
#include <cstdint>

#include "picture/machine_services.h"

namespace picture {

struct Viewer;

// Selects the bank in the word's low byte; nothing happens when it is the current bank.
void selectBank(MachineServices& machine, Viewer& viewer, std::uint16_t bankWord);

}  // namespace picture
