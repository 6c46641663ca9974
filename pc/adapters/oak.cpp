/*
 * Adds an index and data port pair to the VGA and passes other ports on to it. Of the 32 extended
 * registers only the bank register has an effect; the rest just read back what was written.
 */
#include "pc/adapters/oak.h"

#include "pc/adapters/ports.h"

namespace pc {
namespace {

constexpr std::uint8_t kIndexBits = 0x1F;
constexpr std::uint8_t kChipVersion = 2 << 5;  // the OTI-067
constexpr std::uint32_t kBankBytes = 0x10000;

}  // namespace

OakOti067::OakOti067(const EmulatedClock& clock) : Vga(clock) {}

void OakOti067::attach(PortBus& bus) {
  Vga::attach(bus);
  bus.claimRange(ports::kOakIndex, ports::kOakData, *this);
}

std::uint8_t OakOti067::in(std::uint16_t port) {
  switch (port) {
    case ports::kOakIndex: return static_cast<std::uint8_t>(kChipVersion | index_);
    case ports::kOakData: return extended_[index_];
    default: return Vga::in(port);
  }
}

void OakOti067::out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    // Five bits keep the index within the 32 registers.
    case ports::kOakIndex: index_ = value & kIndexBits; return;
    case ports::kOakData:
      extended_[index_] = value;
      if (index_ == reg::kOakBank) applyBank();
      return;
    default: Vga::out(port, value); return;
  }
}

void OakOti067::modeSet(bool) {
  // A mode set returns both banks to the start of memory.
  extended_[reg::kOakBank] = 0;
  applyBank();
}

void OakOti067::applyBank() {
  const std::uint8_t banks = extended_[reg::kOakBank];
  // A nibble for each bank, in 64 KB steps: 21h gives 10000h and 20000h.
  setBanks((banks & 0x0F) * kBankBytes, (banks >> 4) * kBankBytes);
}

}  // namespace pc
