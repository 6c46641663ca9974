#include "pc/adapters/hercules.h"

#include "pc/adapters/ports.h"

namespace pc {
namespace {

constexpr std::uint32_t kPage1First = segments::physical(segments::kColourText);
constexpr std::uint32_t kWindowEnd = 0xC0000;

}  // namespace

Hercules::Hercules(const EmulatedClock& clock) : Monochrome(clock, kMemoryBytes) {}

void Hercules::attach(PortBus& bus) {
  Monochrome::attach(bus);
  bus.claim(ports::kConfigurationSwitch, *this);
}

std::uint8_t Hercules::in(std::uint16_t port) {
  if (port == ports::kConfigurationSwitch) return PortBus::kFloatingBus;  // write-only
  return Monochrome::in(port);
}

void Hercules::out(std::uint16_t port, std::uint8_t value) {
  if (port != ports::kConfigurationSwitch) {
    Monochrome::out(port, value);
    return;
  }
  configuration_ =
      value & (ports::hercules_config::kAllowGraphics | ports::hercules_config::kAllowPage1);
  touched();
}

// The switch gates what a mode control write may set; bits set earlier stay until the next write.
std::uint8_t Hercules::acceptedModeBits() const {
  std::uint8_t bits = Monochrome::acceptedModeBits();
  if (configuration_ & ports::hercules_config::kAllowGraphics) bits |= ports::mono_mode::kGraphics;
  if (configuration_ & ports::hercules_config::kAllowPage1) bits |= ports::mono_mode::kPage1;
  return bits;
}

bool Hercules::memoryOffset(std::uint32_t linear, std::size_t& offset) const {
  const bool page1Mapped = (configuration_ & ports::hercules_config::kAllowPage1) != 0;
  const std::uint32_t end = page1Mapped ? kWindowEnd : kPage1First;
  if (linear < kWindowFirst || linear >= end) return false;
  offset = linear - kWindowFirst;
  return true;
}

// Bit 7 reads 1 except while the vertical sync pulse lasts, so it changes twice a frame, about
// five times within one timer tick.
std::uint8_t Hercules::status(const RasterTiming::Beam& beam) const {
  return static_cast<std::uint8_t>(Monochrome::status(beam) |
                                   (beam.verticalSync ? 0 : ports::mono_status::kVerticalSync));
}

}  // namespace pc
