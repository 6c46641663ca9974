#pragma once
// The enhanced graphics adapter: the VGA's planar memory, write modes, sequencer, graphics
// controller, attribute controller and CRTC, without what the VGA added. There is no DAC: each of
// the sixteen palette registers holds a six-bit rgbRGB colour that goes straight to the monitor.
// Its registers are write-only but for the input status ports, the cursor location and the light
// pen latch: reading any other reads the floating bus, FFh. The attribute controller ends at
// index 13h.
#include "pc/adapters/raster_timing.h"
#include "pc/adapters/vga.h"

namespace pc {

class Ega : public Vga {
 public:
  // The enhanced colour display's 350-line raster: 21.85 kHz, 364 lines, 60.0 Hz.
  static constexpr RasterTiming kTiming{.totalLines = 364,
                                        .visibleLines = 350,
                                        .syncStart = 350,
                                        .syncLines = 13,
                                        .lineNanos = 45'767,
                                        .activeNanos = 39'368};
  static constexpr std::uint8_t kAttributeRegisters = 0x14;

  explicit Ega(const EmulatedClock& clock);

  void attach(PortBus& bus) override;
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;
  std::uint64_t framePeriod() const override { return kTiming.framePeriod(); }
  bool dacWriteDims(std::uint8_t) const override { return false; }  // no DAC

 private:
  const EmulatedClock& clock_;
};

}  // namespace pc
