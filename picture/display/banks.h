#pragma once
// Making one 64 KB bank of a super-VGA mode visible at A000h.
#include <cstdint>

#include "machine_services/machine_services.h"
#include "picture/records/viewer_records.h"

namespace picture {

// Programs the card for `bank` and records it as the current bank.
void switchBank(machine_services::MachineServices& machine, Viewer& viewer, std::uint8_t bank);

// Selects the bank in the word's low byte; nothing happens when it is the current bank (most rows
// lie in the bank of the row before, so this is inline).
inline void selectBank(machine_services::MachineServices& machine, Viewer& viewer,
                       std::uint16_t bankWord) {
  const auto bank = static_cast<std::uint8_t>(bankWord & 0xFF);
  if (bank != viewer.layout.currentBank) switchBank(machine, viewer, bank);
}

}  // namespace picture
