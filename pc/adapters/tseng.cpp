/*
 * Adds the chip's own ports and indexed registers to the plain VGA. Its ports are handled in in()
 * and out() and the rest go on to Vga, which in turn hands over register indexes beyond its own
 * arrays through readExtension and writeExtension. Bytes sent to the configuration and
 * mode-control ports are only remembered; unlocked() compares them with the key when an extended
 * register is written. The segment select register feeds the two bank bases that Vga uses for its
 * packed window.
 */
#include "pc/adapters/tseng.h"

#include "pc/adapters/ports.h"

namespace pc {
namespace {

constexpr std::uint32_t kBankBytes = 0x10000;

}  // namespace

TsengEt4000::TsengEt4000(const EmulatedClock& clock) : Vga(clock) {}

void TsengEt4000::attach(PortBus& bus) {
  Vga::attach(bus);
  bus.claim(ports::kTsengSegmentSelect, *this);
  bus.claim(ports::kConfigurationSwitch, *this);
  bus.claim(ports::kModeControlMono, *this);
  bus.claim(ports::kModeControlColour, *this);
}

bool TsengEt4000::unlocked() const {
  return lastConfiguration_ == ports::tseng_key::kConfiguration &&
         lastModeControl_ == ports::tseng_key::kModeControl;
}

std::uint8_t TsengEt4000::in(std::uint16_t port) {
  switch (port) {
    case ports::kTsengSegmentSelect: return segmentSelect_;
    case ports::kConfigurationSwitch:
    case ports::kModeControlMono:
    case ports::kModeControlColour: return PortBus::kFloatingBus;  // write-only
    default: return Vga::in(port);
  }
}

void TsengEt4000::out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case ports::kTsengSegmentSelect:
      segmentSelect_ = value;
      applySegmentSelect();
      return;
    case ports::kConfigurationSwitch: lastConfiguration_ = value; return;
    case ports::kModeControlMono:
    case ports::kModeControlColour:
      // The key's second byte goes to the mode-control port of the addressing in use.
      if (colourAddressing() == (port == ports::kModeControlColour)) lastModeControl_ = value;
      return;
    default: Vga::out(port, value); return;
  }
}

bool TsengEt4000::readExtension(RegisterFile file, std::uint8_t index, std::uint8_t& value) {
  if (file == RegisterFile::Attribute && index == reg::kTsengAttrMiscellaneous) {
    value = attrMiscellaneous_;
    return true;
  }
  if (file == RegisterFile::Crtc && index == reg::kTsengCrtcExtendedStart) {
    value = extendedStart_;
    return true;
  }
  return false;
}

bool TsengEt4000::writeExtension(RegisterFile file, std::uint8_t index, std::uint8_t value) {
  if (file == RegisterFile::Attribute && index == reg::kTsengAttrMiscellaneous) {
    // A locked write is dropped but still returns true, because the index belongs to this chip.
    // Reads do not ask for the key.
    if (unlocked()) attrMiscellaneous_ = value;
    return true;
  }
  if (file == RegisterFile::Crtc && index == reg::kTsengCrtcExtendedStart) {
    if (unlocked()) extendedStart_ = value & 0x0F;
    return true;
  }
  return false;
}

void TsengEt4000::modeSet(bool) {
  segmentSelect_ = 0;
  // Clearing the register alone would leave the old banks in force until the next write to 3CDh.
  applySegmentSelect();
}

void TsengEt4000::applySegmentSelect() {
  // For example, 21h reads from 20000h and writes to 10000h, so data can be copied between banks
  // without switching.
  setBanks((segmentSelect_ >> 4) * kBankBytes, (segmentSelect_ & 0x0F) * kBankBytes);
}

}  // namespace pc
