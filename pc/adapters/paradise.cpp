/*
 * Adds lockable registers to the VGA's graphics controller and moves the memory window through one
 * of them. The extension hooks return false for an index that is not theirs and true once they
 * have dealt with it.
 */
#include "pc/adapters/paradise.h"

#include <cstring>
#include <string_view>

namespace pc {
namespace {

constexpr std::size_t kSignatureOffset = 0x007D;
constexpr std::string_view kSignature = "VGA=";
constexpr std::uint8_t kBankBits = 0x7F;  // 4 KB units over 512 KB
constexpr std::uint32_t kBankUnit = 0x1000;

}  // namespace

ParadisePvga1a::ParadisePvga1a(const EmulatedClock& clock) : Vga(clock) {}

void ParadisePvga1a::signRom(std::span<std::uint8_t> rom) const {
  // Copies four bytes without a terminator; the ROM must reach at least 81h bytes.
  std::memcpy(&rom[kSignatureOffset], kSignature.data(), kSignature.size());
}

bool ParadisePvga1a::unlocked() const {
  return (extended_[reg::kParadiseLock - reg::kParadiseFirstLocked] &
          ports::paradise_lock::kUnlockBits) == ports::paradise_lock::kUnlock;
}

bool ParadisePvga1a::readExtension(RegisterFile file, std::uint8_t index, std::uint8_t& value) {
  if (file != RegisterFile::Graphics || index < reg::kParadiseFirstLocked ||
      index > reg::kParadiseLock) {
    return false;
  }
  value = extended_[index - reg::kParadiseFirstLocked];
  return true;
}

bool ParadisePvga1a::writeExtension(RegisterFile file, std::uint8_t index, std::uint8_t value) {
  if (file != RegisterFile::Graphics || index < reg::kParadiseFirstLocked ||
      index > reg::kParadiseLock) {
    return false;
  }
  // A locked write is swallowed: true claims the index, but nothing is stored. Registers above
  // kParadiseLastLocked stay writable.
  if (index <= reg::kParadiseLastLocked && !unlocked()) return true;
  extended_[index - reg::kParadiseFirstLocked] = value;
  if (index == reg::kParadiseBankA) applyBank();
  return true;
}

void ParadisePvga1a::modeSet(bool) {
  extended_.fill(0);  // the BIOS leaves the extensions locked
  // The fill bypasses writeExtension(), so the bank must be applied here.
  applyBank();
}

void ParadisePvga1a::applyBank() {
  // A value of 10h gives 10000h; reads and writes share the base.
  const std::uint32_t base =
      (extended_[reg::kParadiseBankA - reg::kParadiseFirstLocked] & kBankBits) * kBankUnit;
  setBanks(base, base);
}

}  // namespace pc
