#pragma once
// The system BIOS ROM at F0000h with DOS's handlers beside the BIOS's, and the interrupt vector
// table that leads to them (pc/board/system_rom.h names the addresses).
#include <cstdint>
#include <span>

#include "pc/board/address_space.h"

namespace pc {

void buildSystemRom(std::span<std::uint8_t> rom);
// The vector table as the BIOS and DOS leave it when a program starts: every vector at the ROM's
// IRET but those of the handlers.
void installVectors(AddressSpace& memory);

}  // namespace pc
