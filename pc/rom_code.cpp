/*
 * Emits machine code byte by byte through chained calls; short jumps get their distances only in
 * the destructor, when the labels have been placed.
 */
#include "pc/rom_code.h"

#include <cassert>

#include "pc/cpu/cpu8086.h"

namespace pc {

RomCode::~RomCode() {
  for (const Jump& jump : jumps_) {
    const std::size_t target = places_[jump.to];
    assert(target != kUnplaced);
    // Counted from the byte after the displacement: one at 10 with its target at 20 stores 9, with
    // its target at 5 stores -6, as FAh.
    const auto displacement = static_cast<std::ptrdiff_t>(target) -
                              static_cast<std::ptrdiff_t>(jump.displacementAt + 1);
    assert(displacement >= -128 && displacement <= 127);
    rom_[jump.displacementAt] = static_cast<std::uint8_t>(displacement & 0xFF);
  }
}

RomCode& RomCode::jump(std::uint8_t op, Label to) {
  byte(op);
  jumps_.push_back({at_, to});
  return byte(0);
}

RomCode& RomCode::jumpFar(std::uint16_t segment, std::uint16_t offset) {
  byte(opcode::kJumpFar);
  byte(static_cast<std::uint8_t>(offset & 0xFF)).byte(static_cast<std::uint8_t>(offset >> 8));
  return byte(static_cast<std::uint8_t>(segment & 0xFF)).byte(static_cast<std::uint8_t>(segment >> 8));
}

RomCode& RomCode::service(std::uint8_t number) {
  return byte(cpu::kServiceOpcode).byte(cpu::kServiceModRM).byte(number);
}

}  // namespace pc
