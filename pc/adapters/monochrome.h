#pragma once
// The monochrome display adapter: 4 KB of text memory at B0000h (repeated up to B7FFFh), the
// 6845 at 3B4h/3B5h, the mode control port 3B8h and the status port 3BAh. It has no vertical
// sync indicator: bit 7 of the status port always reads 0. The Hercules graphics card
// (hercules.h) is this card with graphics, more memory and a configuration switch.
#include <vector>

#include "pc/adapters/crtc6845.h"
#include "pc/adapters/ports.h"
#include "pc/adapters/raster_timing.h"
#include "pc/adapters/video_bios_numbers.h"
#include "pc/board/display_adapter.h"
#include "pc/board/emulated_clock.h"

namespace pc {

class Monochrome : public DisplayAdapter {
 public:
  static constexpr std::uint32_t kWindowFirst = segments::physical(segments::kMonoText);
  static constexpr std::size_t kTextMemoryBytes = 0x1000;
  // 882 dots of 16.257 MHz a line, 370 lines: 18.43 kHz, 49.82 Hz.
  static constexpr RasterTiming kTiming{.totalLines = 370,
                                        .visibleLines = 350,
                                        .syncStart = 350,
                                        .syncLines = 16,
                                        .lineNanos = 54'253,
                                        .activeNanos = 44'289};

  explicit Monochrome(const EmulatedClock& clock);

  void attach(PortBus& bus) override;
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  std::uint8_t readMemory(std::uint32_t linear) override;
  void writeMemory(std::uint32_t linear, std::uint8_t value) override;
  void writeMemoryBlock(std::uint32_t linear, const std::uint8_t* source,
                        std::size_t count) override;

  std::unique_ptr<Snapshot> capture() const override;
  std::uint64_t framePeriod() const override { return kTiming.framePeriod(); }
  bool showsText() const override { return (modeControl_ & ports::mono_mode::kGraphics) == 0; }
  bool leavesGraphics(std::uint16_t port, std::uint8_t value) const override;
  bool leavesGraphicsThroughPorts() const override { return true; }
  const std::uint8_t* memory() const override { return vram_.data(); }
  std::size_t memorySize() const override { return vram_.size(); }

  std::uint8_t modeControl() const { return modeControl_; }
  const Crtc6845& crtc() const { return crtc_; }

 protected:
  Monochrome(const EmulatedClock& clock, std::size_t memoryBytes);

  // Where a CPU address lands in display memory: false when the card does not decode it.
  virtual bool memoryOffset(std::uint32_t linear, std::size_t& offset) const;
  // The mode control bits this card keeps of a write.
  virtual std::uint8_t acceptedModeBits() const;
  virtual std::uint8_t status(const RasterTiming::Beam& beam) const;

  const EmulatedClock& clock_;
  std::vector<std::uint8_t> vram_;

 private:
  Crtc6845 crtc_;
  std::uint8_t modeControl_ = 0;
};

}  // namespace pc
