#pragma once
// A VGA with a Trident chip's extensions: the version at sequencer index 0Bh (04h on the 8900C,
// 02h on the 8800CS), whose read selects the new-mode registers and whose write the old-mode
// ones, and the new-mode control register at index 0Eh holding the 64 KB bank.
#include "pc/adapters/vga.h"
#include "pc/adapters/video_bios_numbers.h"

namespace pc {

class Trident : public Vga {
 public:
  static constexpr std::uint8_t kVersion8900C = 0x04;
  static constexpr std::uint8_t kVersion8800CS = 0x02;

  Trident(const EmulatedClock& clock, std::uint8_t version);

  std::uint8_t extendedMode() const override { return video_modes::kTrident640x480x256; }
  void modeSet(bool extended) override;

 protected:
  bool readExtension(RegisterFile file, std::uint8_t index, std::uint8_t& value) override;
  bool writeExtension(RegisterFile file, std::uint8_t index, std::uint8_t value) override;

 private:
  void applyBank();

  std::uint8_t version_;
  bool newMode_ = false;
  std::uint8_t newModeControl1_ = 0;  // as the chip holds it: bit 1 inverted from what was written
  std::uint8_t oldModeControl2_ = 0;
};

}  // namespace pc
