/*
 * Turns a bank number into the register writes, or the video BIOS call, that the present card
 * wants. switchBank records the bank in the layout and passes it to the helper for the adapter
 * kind, and each helper packs the number in its own way. The ATI port, the VESA shift and the VESA
 * mode information are read here but filled in by the mode set, so that has to run first.
 */
#include "picture/display/banks.h"

#include "picture/display/modes.h"
#include "picture/display/ports.h"
#include "picture/records/image_layout.h"
#include "picture/records/video_bios_numbers.h"
#include "picture/records/viewer_records.h"

namespace picture {

using machine_services::FarPtr;
using machine_services::MachineServices;
using machine_services::Regs;

namespace {

// Packs a register index and its value for one 16-bit port write: the low byte goes to the index
// port, the high byte to the data port after it. Index 06h with value 105h gives 0506h, as the
// value is cut to eight bits.
std::uint16_t indexed(std::uint8_t index, std::uint32_t value) {
  return static_cast<std::uint16_t>(((value & 0xFF) << 8) | index);
}

void paradiseBank(MachineServices& machine, std::uint8_t bank) {
  machine.portOut16(ports::kGraphicsIndex, indexed(reg::kParadiseLock, ports::paradise_lock::kUnlock));
  // The register counts in sixteenths of a bank, 4 KB each: bank 3 writes 30h. It takes the value
  // only after the unlock above.
  machine.portOut16(ports::kGraphicsIndex, indexed(reg::kParadiseBankA, bank * 16u));
}

void atiBank(MachineServices& machine, const ScreenLayout& layout, std::uint8_t bank) {
  const std::uint16_t port = layout.atiExtendedPort;
  // Keeps a handler from selecting another register between the index write, the read and the
  // write back.
  machine.disableInterrupts();
  machine.portOut8(port, reg::kAtiBank);
  const std::uint8_t old = machine.portIn8(static_cast<std::uint16_t>(port + 1));
  // Bits 1 to 4 take the bank and the rest stay as the card had them: old 81h with bank 5 gives
  // 8Bh.
  const std::uint32_t banks = (old & 0xE1u) | (static_cast<std::uint32_t>(bank) << 1);
  machine.portOut16(port, indexed(reg::kAtiBank, banks));
  machine.enableInterrupts();
}

void tridentBank(MachineServices& machine, std::uint8_t bank) {
  machine.disableInterrupts();
  machine.portOut8(ports::kGraphicsIndex, reg::kGcMiscellaneous);
  const std::uint8_t misc = machine.portIn8(ports::kGraphicsData);
  machine.portOut16(ports::kGraphicsIndex, indexed(reg::kGcMiscellaneous, misc | 0x04u));
  machine.portOut8(ports::kSequencerIndex, reg::kTridentVersion);
  machine.portIn8(ports::kSequencerData);  // selects the new-mode registers
  // Bit 1 of the bank goes out inverted: bank 0 writes 02h, bank 3 writes 01h.
  machine.portOut16(ports::kSequencerIndex, indexed(reg::kTridentModeControl1, bank ^ 0x02u));
  machine.enableInterrupts();
}

void tsengBank(MachineServices& machine, std::uint8_t bank) {
  machine.portOut8(ports::kConfigurationSwitch, ports::tseng_key::kConfiguration);
  machine.portOut8(ports::kModeControlColour, ports::tseng_key::kModeControl);
  machine.portOut8(ports::kTsengSegmentSelect,
                   static_cast<std::uint8_t>((bank & 0x0Fu) * 0x11u));  // read and write
}

void oakBank(MachineServices& machine, std::uint8_t bank) {
  machine.portOut16(ports::kOakIndex, indexed(reg::kOakBank, (bank & 0x0Fu) * 0x11u));
}

void vesaBank(MachineServices& machine, const Viewer& viewer, std::uint8_t bank) {
  // The window position is counted in granules, not banks: with 4 KB granules the shift is 4, and
  // bank 3 becomes position 48.
  const std::uint16_t position = static_cast<std::uint16_t>(bank << viewer.layout.bankShift);
  const std::uint16_t info = kModeInfoBuffer + kModeInfoWindowFunction;
  const FarPtr function{machine.readWord(viewer.codeSegment, static_cast<std::uint16_t>(info + 2)),
                        machine.readWord(viewer.codeSegment, info)};
  Regs r;
  r.ax = video_bios::kVesaWindow;
  r.bx = 0;  // set the position of window A
  r.dx = position;
  // A zero segment means the BIOS gave no window function to call directly, so the same registers
  // go through the video interrupt.
  if (function.segment != 0) {
    machine.vesaWindowCall(function, r);
  } else {
    machine.biosVideo(r);
  }
}

}  // namespace

void switchBank(MachineServices& machine, Viewer& viewer, std::uint8_t bank) {
  viewer.layout.currentBank = bank;
  switch (viewer.state.adapter) {
    case AdapterKind::Paradise: paradiseBank(machine, bank); break;
    case AdapterKind::Ati: atiBank(machine, viewer.layout, bank); break;
    case AdapterKind::Trident8900: tridentBank(machine, bank); break;
    case AdapterKind::Tseng4000: tsengBank(machine, bank); break;
    case AdapterKind::Oak: oakBank(machine, bank); break;
    case AdapterKind::Vesa: vesaBank(machine, viewer, bank); break;
    default: break;
  }
}

}  // namespace picture
