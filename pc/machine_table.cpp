// Every machine by name: its display adapter and its video BIOS.
#include "pc/machine_table.h"

#include <array>

#include "pc/adapters/ati.h"
#include "pc/adapters/cga.h"
#include "pc/adapters/cga_bios.h"
#include "pc/adapters/ega.h"
#include "pc/adapters/ega_bios.h"
#include "pc/adapters/hercules.h"
#include "pc/adapters/monochrome.h"
#include "pc/adapters/monochrome_bios.h"
#include "pc/adapters/oak.h"
#include "pc/adapters/paradise.h"
#include "pc/adapters/trident.h"
#include "pc/adapters/tseng.h"
#include "pc/adapters/vga.h"
#include "pc/adapters/vga_bios.h"
#include "pc/adapters/video_bios_numbers.h"

namespace pc {
namespace {

constexpr VesaOptions kNoVesa{.present = false, .granularityKb = 64, .windowFunction = false};
constexpr VesaOptions kVesa64k{.present = true, .granularityKb = 64, .windowFunction = true};
constexpr VesaOptions kVesa4k{.present = true, .granularityKb = 4, .windowFunction = true};
constexpr VesaOptions kVesaNoWindowFunction{
    .present = true, .granularityKb = 64, .windowFunction = false};
constexpr VesaOptions kVesaWithout101{.present = true,
                                      .granularityKb = 64,
                                      .windowFunction = true,
                                      .listedMode = video_modes::kVesa640x400x256};

const std::array kMachines{
    MachineRow{.kind = MachineKind::Vga,
               .name = "vga",
               .adapter = adapterOf<Vga>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Vesa,
               .name = "vesa",
               .adapter = adapterOf<Vga>,
               .bios = biosOf<VgaBios, Vga, kVesa64k>},
    MachineRow{.kind = MachineKind::VesaGran4k,
               .name = "vesa-gran4k",
               .adapter = adapterOf<Vga>,
               .bios = biosOf<VgaBios, Vga, kVesa4k>},
    MachineRow{.kind = MachineKind::VesaNoWindowFn,
               .name = "vesa-nowinfn",
               .adapter = adapterOf<Vga>,
               .bios = biosOf<VgaBios, Vga, kVesaNoWindowFunction>},
    MachineRow{.kind = MachineKind::VesaNo101,
               .name = "vesa-no101",
               .adapter = adapterOf<Vga>,
               .bios = biosOf<VgaBios, Vga, kVesaWithout101>},
    MachineRow{.kind = MachineKind::Paradise,
               .name = "paradise",
               .adapter = adapterOf<ParadisePvga1a>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Ati,
               .name = "ati",
               .adapter = adapterOf<Ati28800>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Trident,
               .name = "trident",
               .adapter = adapterOf<Trident, Trident::kVersion8900C>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Trident8800,
               .name = "trident8800",
               .adapter = adapterOf<Trident, Trident::kVersion8800CS>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Tseng,
               .name = "tseng",
               .adapter = adapterOf<TsengEt4000>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Oak,
               .name = "oak",
               .adapter = adapterOf<OakOti067>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Cga,
               .name = "cga",
               .adapter = adapterOf<Cga>,
               .bios = biosOf<CgaBios, Cga>},
    MachineRow{.kind = MachineKind::Ega,
               .name = "ega",
               .adapter = adapterOf<Ega>,
               .bios = biosOf<EgaBios, Ega>},
    MachineRow{.kind = MachineKind::Hercules,
               .name = "hercules",
               .adapter = adapterOf<Hercules>,
               .bios = biosOf<MonochromeBios, Monochrome>},
    MachineRow{.kind = MachineKind::Mda,
               .name = "mda",
               .adapter = adapterOf<Monochrome>,
               .bios = biosOf<MonochromeBios, Monochrome>},
};

}  // namespace

std::span<const MachineRow> machineTable() { return kMachines; }

const MachineRow& machineRow(MachineKind kind) {
  for (const MachineRow& row : kMachines) {
    if (row.kind == kind) return row;
  }
  return kMachines.front();
}

std::optional<MachineKind> parseMachineKind(std::string_view name) {
  for (const MachineRow& row : kMachines) {
    if (row.name == name) return row.kind;
  }
  return std::nullopt;
}

std::string_view machineKindName(MachineKind kind) {
  for (const MachineRow& row : kMachines) {
    if (row.kind == kind) return row.name;
  }
  return "unknown";
}

std::string machineKindNames() {
  std::string names;
  for (const MachineRow& row : kMachines) {
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

}  // namespace pc
