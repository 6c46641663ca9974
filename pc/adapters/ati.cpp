/*
 * Puts an indexed register file and one movable 64 KB bank on top of the VGA core. An index write
 * arms the pair for a single data access, and a write to the bank register moves the bank at once.
 * A mode set returns the bank to zero, and ports outside the pair go on to the core.
 */
#include "pc/adapters/ati.h"

#include <cstring>
#include <string_view>

#include "pc/adapters/ports.h"

namespace pc {
namespace {

constexpr std::size_t kSignatureOffset = 0x0031;
constexpr std::string_view kSignature = "761295520";
constexpr std::size_t kExtendedPortOffset = 0x0010;
constexpr std::uint8_t kBankBits = 0x1E;
constexpr std::uint32_t kBankBytes = 0x10000;

}  // namespace

Ati28800::Ati28800(const EmulatedClock& clock) : Vga(clock) {}

void Ati28800::attach(PortBus& bus) {
  Vga::attach(bus);
  bus.claimRange(ports::kAtiExtendedIndex, ports::kAtiExtendedData, *this);
}

void Ati28800::signRom(std::span<std::uint8_t> rom) const {
  std::memcpy(&rom[kSignatureOffset], kSignature.data(), kSignature.size());
  rom[kExtendedPortOffset] = static_cast<std::uint8_t>(ports::kAtiExtendedIndex & 0xFF);
  rom[kExtendedPortOffset + 1] = static_cast<std::uint8_t>(ports::kAtiExtendedIndex >> 8);
}

std::uint8_t Ati28800::in(std::uint16_t port) {
  switch (port) {
    case ports::kAtiExtendedIndex: return lastIndex_;
    case ports::kAtiExtendedData: {
      // The index is copied and dropped before it is checked, so a refused data access uses it up
      // too.
      const std::optional<std::uint8_t> index = index_;
      index_.reset();
      if (!index || *index < kFirstIndex || *index > kLastIndex) return PortBus::kFloatingBus;
      return extended_[*index - kFirstIndex];
    }
    default: return Vga::in(port);
  }
}

void Ati28800::out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case ports::kAtiExtendedIndex:
      index_ = value;
      lastIndex_ = value;
      return;
    case ports::kAtiExtendedData: {
      const std::optional<std::uint8_t> index = index_;
      index_.reset();
      if (!index || *index < kFirstIndex || *index > kLastIndex) return;
      extended_[*index - kFirstIndex] = value;
      if (*index == reg::kAtiBank) applyBank();
      return;
    }
    default: Vga::out(port, value); return;
  }
}

void Ati28800::modeSet(bool) {
  extended_[reg::kAtiBank - kFirstIndex] = 0;
  applyBank();
}

// A register value of 06h gives 6 >> 1 = 3, a base of 30000h; bits outside the mask have no
// effect. Both of the core's banks get the same base, as there is only one bank to set.
void Ati28800::applyBank() {
  const std::uint32_t base =
      ((extended_[reg::kAtiBank - kFirstIndex] & kBankBits) >> 1) * kBankBytes;
  setBanks(base, base);
}

}  // namespace pc
