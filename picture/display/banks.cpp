#include "picture/display/banks.h"

#include "picture/display/modes.h"
#include "picture/image_layout.h"
#include "picture/viewer.h"

namespace picture {

namespace {

constexpr std::uint16_t kGraphicsIndex = 0x3CE;
constexpr std::uint16_t kGraphicsData = 0x3CF;
constexpr std::uint16_t kSequencerIndex = 0x3C4;
constexpr std::uint16_t kSequencerData = 0x3C5;

std::uint16_t indexed(std::uint8_t index, std::uint32_t value) {
  return static_cast<std::uint16_t>(((value & 0xFF) << 8) | index);
}

void paradiseBank(MachineServices& machine, std::uint8_t bank) {
  machine.portOut16(kGraphicsIndex, 0x050F);  // unlock the extended registers
  machine.portOut16(kGraphicsIndex, indexed(0x09, bank * 16u));  // 4 KB units
}

void atiBank(MachineServices& machine, const ScreenLayout& layout, std::uint8_t bank) {
  const std::uint16_t port = layout.atiExtendedPort;
  machine.disableInterrupts();
  machine.portOut8(port, 0xB2);
  const std::uint8_t old = machine.portIn8(static_cast<std::uint16_t>(port + 1));
  machine.portOut16(port, indexed(0xB2, (old & 0xE1u) | (static_cast<std::uint32_t>(bank) << 1)));
  machine.enableInterrupts();
}

void tridentBank(MachineServices& machine, std::uint8_t bank) {
  machine.disableInterrupts();
  machine.portOut8(kGraphicsIndex, 0x06);
  const std::uint8_t misc = machine.portIn8(kGraphicsData);
  machine.portOut16(kGraphicsIndex, indexed(0x06, misc | 0x04u));
  machine.portOut8(kSequencerIndex, 0x0B);
  machine.portIn8(kSequencerData);  // selects the new-mode registers
  machine.portOut16(kSequencerIndex, indexed(0x0E, bank ^ 0x02u));
  machine.enableInterrupts();
}

void tsengBank(MachineServices& machine, std::uint8_t bank) {
  machine.portOut8(0x3BF, 0x03);
  machine.portOut8(0x3D8, 0xA0);
  machine.portOut8(0x3CD, static_cast<std::uint8_t>((bank & 0x0Fu) * 0x11u));  // read and write
}

void oakBank(MachineServices& machine, std::uint8_t bank) {
  machine.portOut16(0x3DE, indexed(0x11, (bank & 0x0Fu) * 0x11u));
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

void selectBank(MachineServices& machine, Viewer& viewer, std::uint16_t bankWord) {
  const std::uint8_t bank = static_cast<std::uint8_t>(bankWord & 0xFF);
  if (bank == viewer.layout.currentBank) return;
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
