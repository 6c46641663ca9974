#pragma once
// A VGA with the Tseng Labs ET4000's extensions: the key (03h to the configuration switch port,
// then A0h to the mode-control port) that opens its extended registers, attribute index 16h and
// CRTC index 33h, and the segment select register at 3CDh with separate read and write banks.
#include "pc/adapters/vga.h"
#include "pc/adapters/video_bios_numbers.h"

namespace pc {

class TsengEt4000 : public Vga {
 public:
  explicit TsengEt4000(const EmulatedClock& clock);

  void attach(PortBus& bus) override;
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  std::uint8_t extendedMode() const override { return video_modes::kTseng640x480x256; }
  void modeSet(bool extended) override;

 protected:
  bool readExtension(RegisterFile file, std::uint8_t index, std::uint8_t& value) override;
  bool writeExtension(RegisterFile file, std::uint8_t index, std::uint8_t value) override;

 private:
  bool unlocked() const;
  void applySegmentSelect();

  std::uint8_t lastConfiguration_ = 0;  // the last byte written to 3BFh
  std::uint8_t lastModeControl_ = 0;    // the last byte written to 3D8h (colour) or 3B8h (mono)
  std::uint8_t segmentSelect_ = 0;      // bits 0-3 write bank, bits 4-7 read bank
  std::uint8_t attrMiscellaneous_ = 0;  // attribute index 16h
  std::uint8_t extendedStart_ = 0;      // CRTC index 33h, bits 0-3
};

}  // namespace pc
