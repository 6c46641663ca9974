#pragma once
// The Hercules graphics card: the monochrome adapter with 64 KB at B0000h, 720 by 348 graphics
// in four interleaved banks of 2000h per 32 KB page, the configuration switch at 3BFh (bit 0
// allows graphics, bit 1 allows page 1 and maps it at B8000h) and a vertical sync indicator in
// bit 7 of the status port.
#include "pc/adapters/monochrome.h"

namespace pc {

class Hercules : public Monochrome {
 public:
  static constexpr std::size_t kMemoryBytes = 0x10000;

  explicit Hercules(const EmulatedClock& clock);

  void attach(PortBus& bus) override;
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  std::uint8_t configuration() const { return configuration_; }

 protected:
  bool memoryOffset(std::uint32_t linear, std::size_t& offset) const override;
  std::uint8_t acceptedModeBits() const override;
  std::uint8_t status(const RasterTiming::Beam& beam) const override;

 private:
  std::uint8_t configuration_ = 0;
};

}  // namespace pc
