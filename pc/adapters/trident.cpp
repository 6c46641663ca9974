#include "pc/adapters/trident.h"

#include "pc/adapters/ports.h"

namespace pc {
namespace {

constexpr std::uint8_t kInvertedBit = 0x02;  // the chip inverts bit 1 of what is written
constexpr std::uint8_t kBankBits = 0x0F;
constexpr std::uint32_t kBankBytes = 0x10000;

}  // namespace

Trident::Trident(const EmulatedClock& clock, std::uint8_t version)
    : Vga(clock), version_(version) {}

bool Trident::readExtension(RegisterFile file, std::uint8_t index, std::uint8_t& value) {
  if (file != RegisterFile::Sequencer) return false;
  switch (index) {
    case reg::kTridentVersion:
      newMode_ = true;
      value = version_;
      return true;
    case reg::kTridentModeControl1:
      value =
          newMode_ ? static_cast<std::uint8_t>(newModeControl1_ ^ kInvertedBit) : oldModeControl2_;
      return true;
    default: return false;
  }
}

bool Trident::writeExtension(RegisterFile file, std::uint8_t index, std::uint8_t value) {
  if (file != RegisterFile::Sequencer) return false;
  switch (index) {
    case reg::kTridentVersion: newMode_ = false; return true;
    case reg::kTridentModeControl1:
      if (newMode_) {
        newModeControl1_ = static_cast<std::uint8_t>(value ^ kInvertedBit);
        applyBank();
      } else {
        oldModeControl2_ = value;
      }
      return true;
    default: return false;
  }
}

void Trident::modeSet(bool) {
  // The BIOS programs the old-mode registers last, so a program must read the version register
  // again before it can reach the bank.
  newMode_ = false;
  newModeControl1_ = 0;
  oldModeControl2_ = 0;
  applyBank();
}

void Trident::applyBank() {
  const std::uint32_t base = (newModeControl1_ & kBankBits) * kBankBytes;
  setBanks(base, base);
}

}  // namespace pc
