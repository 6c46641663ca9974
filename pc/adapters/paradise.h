#pragma once
// A VGA with the Paradise PVGA1A's extensions: its ROM signature, the registers PR0A to PR4 at
// graphics controller indexes 09h to 0Eh, writable only while PR5 (index 0Fh) holds the unlock
// value, and PR0A's bank in 4 KB units for reads and writes of the window at A0000h.
#include <array>

#include "pc/adapters/ports.h"
#include "pc/adapters/vga.h"
#include "pc/adapters/video_bios_numbers.h"

namespace pc {

class ParadisePvga1a : public Vga {
 public:
  explicit ParadisePvga1a(const EmulatedClock& clock);

  void signRom(std::span<std::uint8_t> rom) const override;
  std::uint8_t extendedMode() const override { return video_modes::kParadise640x480x256; }
  void modeSet(bool extended) override;

 protected:
  bool readExtension(RegisterFile file, std::uint8_t index, std::uint8_t& value) override;
  bool writeExtension(RegisterFile file, std::uint8_t index, std::uint8_t value) override;

 private:
  bool unlocked() const;
  void applyBank();

  // Graphics controller indexes 09h to 0Fh.
  std::array<std::uint8_t, reg::kParadiseLock - reg::kParadiseFirstLocked + 1> extended_{};
};

}  // namespace pc
