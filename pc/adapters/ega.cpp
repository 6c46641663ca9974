/*
 * Narrows the VGA core to an EGA. The colour table is loaded once at construction, only the listed
 * ports are claimed, and most register reads float. Writes go through the core first, and
 * attribute values the EGA lacks are then corrected in place.
 */
#include "pc/adapters/ega.h"

#include "pc/adapters/ports.h"
#include "pc/adapters/vga_modes.h"

namespace pc {
namespace {

constexpr std::uint8_t kAttributeModeBits = 0x0F;  // graphics, mono, line graphics, blink
constexpr std::uint8_t kIndexBits = 0x1F;
constexpr std::uint8_t kNoLightPen = 0x00;
constexpr int kColours = 64;

}  // namespace

Ega::Ega(const EmulatedClock& clock) : Vga(clock), clock_(clock) {
  // The monitor's colours, through the core's colour table, which nothing else can reach here.
  for (int i = 0; i < kColours; ++i) {
    setDac(static_cast<std::uint8_t>(i), egaColour(static_cast<std::uint8_t>(i)));
  }
}

void Ega::attach(PortBus& bus) {
  // The core's own attach is not called, since it would claim ports for registers this card does
  // not have.
  for (const std::uint16_t port :
       {ports::kAttribute, ports::kMiscWrite, ports::kSequencerIndex, ports::kSequencerData,
        ports::kGraphicsIndex, ports::kGraphicsData, ports::kCrtcIndexMono, ports::kCrtcDataMono,
        ports::kStatusMono, ports::kCrtcIndexColour, ports::kCrtcDataColour,
        ports::kStatusColour}) {
    bus.claim(port, *this);
  }
}

std::uint8_t Ega::in(std::uint16_t port) {
  switch (port) {
    case ports::kMiscWrite:
      return Vga::in(port);  // input status 0
    case ports::kStatusMono:
    case ports::kStatusColour: {
      const std::uint8_t core = Vga::in(port);  // resets the attribute flip-flop when decoded
      // The status port at the address not in use gets the core's answer; the one in use reports
      // this card's own beam timing instead.
      if (colourAddressing() != (port == ports::kStatusColour)) return core;
      const RasterTiming::Beam beam = kTiming.at(clock_.nanos());
      return static_cast<std::uint8_t>((beam.verticalSync ? ports::input_status::kVerticalRetrace : 0) |
                                       (beam.displayEnabled ? 0 : ports::input_status::kDisplayInactive));
    }
    case ports::kCrtcDataMono:
    case ports::kCrtcDataColour: {
      const std::uint8_t index = registers().crtcIndex;
      if (index == reg::kCrtcCursorHigh || index == reg::kCrtcCursorLow) return Vga::in(port);
      if (index == reg::kCrtcLightPenHigh || index == reg::kCrtcLightPenLow) {
        // The light pen registers read as zero at the CRTC address in use and float at the other.
        return colourAddressing() == (port == ports::kCrtcDataColour) ? kNoLightPen
                                                                      : PortBus::kFloatingBus;
      }
      return PortBus::kFloatingBus;
    }
    default:
      return PortBus::kFloatingBus;
  }
}

void Ega::out(std::uint16_t port, std::uint8_t value) {
  // Both values are taken before the core sees the write, because that write flips the attribute
  // port between index and data.
  const bool attributeData = port == ports::kAttribute && registers().attrExpectsData;
  const std::uint8_t index = registers().attrIndex & kIndexBits;
  Vga::out(port, value);
  if (!attributeData) return;
  if (index >= kAttributeRegisters) {
    setAttribute(index, 0x00);  // the VGA's colour select has no EGA counterpart
  } else if (index == reg::kAttrModeControl) {
    // Stored over what the core has just kept, so this must follow its write: a value of 4Bh ends
    // up as 0Bh.
    setAttribute(index, value & kAttributeModeBits);
  }
}

}  // namespace pc
