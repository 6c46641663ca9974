#include "picture/display/banks.h"

#include "picture/display/modes.h"
#include "picture/display/ports.h"
#include "picture/records/image_layout.h"
#include "picture/records/viewer_records.h"

namespace picture {

namespace {

std::uint16_t indexed(std::uint8_t index, std::uint32_t value) {
  return static_cast<std::uint16_t>(((value & 0xFF) << 8) | index);
}

void paradiseBank(MachineServices& machine, std::uint8_t bank) {
  machine.portOut16(port::kGraphicsIndex, indexed(reg::kParadiseLock, value::kParadiseUnlock));
  machine.portOut16(port::kGraphicsIndex, indexed(reg::kParadiseBankA, bank * 16u));
}

void atiBank(MachineServices& machine, const ScreenLayout& layout, std::uint8_t bank) {
  const std::uint16_t port = layout.atiExtendedPort;
  machine.disableInterrupts();
  machine.portOut8(port, reg::kAtiBank);
  const std::uint8_t old = machine.portIn8(static_cast<std::uint16_t>(port + 1));
  const std::uint32_t banks = (old & 0xE1u) | (static_cast<std::uint32_t>(bank) << 1);
  machine.portOut16(port, indexed(reg::kAtiBank, banks));
  machine.enableInterrupts();
}

void tridentBank(MachineServices& machine, std::uint8_t bank) {
  machine.disableInterrupts();
  machine.portOut8(port::kGraphicsIndex, reg::kGraphicsMiscellaneous);
  const std::uint8_t misc = machine.portIn8(port::kGraphicsData);
  machine.portOut16(port::kGraphicsIndex, indexed(reg::kGraphicsMiscellaneous, misc | 0x04u));
  machine.portOut8(port::kSequencerIndex, reg::kTridentVersion);
  machine.portIn8(port::kSequencerData);  // selects the new-mode registers
  machine.portOut16(port::kSequencerIndex, indexed(reg::kTridentModeControl1, bank ^ 0x02u));
  machine.enableInterrupts();
}

void tsengBank(MachineServices& machine, std::uint8_t bank) {
  machine.portOut8(port::kHerculesConfig, value::kTsengKeyConfig);
  machine.portOut8(port::kColourModeControl, value::kTsengKeyModeControl);
  machine.portOut8(port::kTsengSegmentSelect,
                   static_cast<std::uint8_t>((bank & 0x0Fu) * 0x11u));  // read and write
}

void oakBank(MachineServices& machine, std::uint8_t bank) {
  machine.portOut16(port::kOakIndex, indexed(reg::kOakBank, (bank & 0x0Fu) * 0x11u));
}

void vesaBank(MachineServices& machine, const Viewer& viewer, std::uint8_t bank) {
  const std::uint16_t position = static_cast<std::uint16_t>(bank << viewer.layout.bankShift);
  const std::uint16_t info = kModeInfoBuffer + kModeInfoWindowFunction;
  const FarPtr function{machine.readWord(viewer.codeSegment, static_cast<std::uint16_t>(info + 2)),
                        machine.readWord(viewer.codeSegment, info)};
  Regs r;
  r.ax = 0x4F05;
  r.bx = 0;  // set the position of window A
  r.dx = position;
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
