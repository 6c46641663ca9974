#pragma once
// The colour graphics adapter: 16 KB of display memory at B8000h (repeated up to BFFFFh), the
// 6845 at 3D4h/3D5h, the mode control and colour select ports and the status port. Nothing
// answers at A0000h and none of the EGA/VGA registers exist.
#include <vector>

#include "pc/adapters/crtc6845.h"
#include "pc/adapters/ports.h"
#include "pc/adapters/raster_timing.h"
#include "pc/adapters/video_bios_numbers.h"
#include "pc/board/display_adapter.h"
#include "pc/board/emulated_clock.h"

namespace pc {

class Cga : public DisplayAdapter {
 public:
  static constexpr std::size_t kMemoryBytes = 0x4000;
  static constexpr std::uint32_t kWindowFirst = segments::physical(segments::kColourText);
  static constexpr std::uint32_t kWindowEnd = 0xC0000;
  // 912 dots of 14.318 MHz a line, 262 lines: 15.70 kHz, 59.92 Hz.
  static constexpr RasterTiming kTiming{.totalLines = 262,
                                        .visibleLines = 200,
                                        .syncStart = 224,
                                        .syncLines = 16,
                                        .lineNanos = 63'695,
                                        .activeNanos = 44'698};

  explicit Cga(const EmulatedClock& clock);

  void attach(PortBus& bus) override;
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  std::uint8_t readMemory(std::uint32_t linear) override;
  void writeMemory(std::uint32_t linear, std::uint8_t value) override;
  void writeMemoryBlock(std::uint32_t linear, const std::uint8_t* source,
                        std::size_t count) override;

  std::unique_ptr<Snapshot> capture() const override;
  std::uint64_t framePeriod() const override { return kTiming.framePeriod(); }
  bool showsText() const override { return (modeControl_ & ports::cga_mode::kGraphics) == 0; }
  const std::uint8_t* memory() const override { return vram_.data(); }
  std::size_t memorySize() const override { return vram_.size(); }

  std::uint8_t modeControl() const { return modeControl_; }
  std::uint8_t colourSelect() const { return colourSelect_; }
  const Crtc6845& crtc() const { return crtc_; }

 private:
  const EmulatedClock& clock_;
  Crtc6845 crtc_;
  std::uint8_t modeControl_ = 0;
  std::uint8_t colourSelect_ = 0;
  std::vector<std::uint8_t> vram_;
};

}  // namespace pc
