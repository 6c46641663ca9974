#pragma once
// A VGA with the Oak Technologies OTI-067's extensions: an index port at 3DEh whose top three
// bits read back the chip version, a data port at 3DFh, and the bank register at index 11h with
// separate read and write banks.
#include <array>

#include "pc/adapters/vga.h"
#include "pc/adapters/video_bios_numbers.h"

namespace pc {

class OakOti067 : public Vga {
 public:
  explicit OakOti067(const EmulatedClock& clock);

  void attach(PortBus& bus) override;
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  std::uint8_t extendedMode() const override { return video_modes::kOak640x480x256; }
  void modeSet(bool extended) override;

 private:
  void applyBank();

  std::uint8_t index_ = 0;  // bits 0-4
  std::array<std::uint8_t, 32> extended_{};
};

}  // namespace pc
