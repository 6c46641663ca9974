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

// Each of these option sets is a template argument of biosOf in the table, so it has to stay
// constexpr. This one also serves the super-VGA rows, which differ from the plain VGA in their
// adapter and not in their BIOS.
constexpr VesaOptions kNoVesa{.present = false, .granularityKb = 64, .windowFunction = false};
// The baseline of the VESA sets: the three after it each change one field, so a program that works
// here but not on one of them depends on that field.
constexpr VesaOptions kVesa64k{.present = true, .granularityKb = 64, .windowFunction = true};
// VESA counts window positions in units of the granularity. Byte 150000 of display memory is at
// position 2, offset 18928 with 64 KB units, but at position 36, offset 2544 with these 4 KB ones;
// a program that assumes 64 KB steps lands in the wrong place.
constexpr VesaOptions kVesa4k{.present = true, .granularityKb = 4, .windowFunction = true};
// A VESA BIOS that offers no window function to call directly, the case in which a program has to
// move the window through INT 10h.
constexpr VesaOptions kVesaNoWindowFunction{
    .present = true, .granularityKb = 64, .windowFunction = false};
// Only this set names listedMode; the others leave it at the default of VesaOptions. Mode 100h is
// 640x400 in 256 colours and 101h is 640x480, so a program that prefers 101h has to manage without
// it here.
constexpr VesaOptions kVesaWithout101{.present = true,
                                      .granularityKb = 64,
                                      .windowFunction = true,
                                      .listedMode = video_modes::kVesa640x400x256};

// The processor's cycles (counted in the 8086's timings) pass at 800 MHz on every machine of the
// table, all of them 386-class PCs whatever their display adapter. The costs of pc/board/costs.h
// charge the native viewer for its bus cycles alone (1 us an OUT, 100 ns a byte of display
// memory) and nothing for its work between them, and a program's own code pays the same bus
// costs on top of its cycles: at this rate the viewer's fade-in written in 8086 code
// (bench/pc/programs/fade_vga.asm, 18.3 million cycles) takes 286 ms on the VGA where the native
// viewer's takes 263 ms, within 10 % (docs/measurements.md).
constexpr std::uint64_t kClass386CycleHz = 800'000'000;

// The one list behind all the lookups below; its length is deduced, so a new machine needs only
// its row here besides its MachineKind. Kinds and names must each be unique, because the lookups
// stop at the first match and would never reach a second row. Order matters too: the first row is
// what machineRow falls back to, and machineKindNames lists the names in this order.
const std::array kMachines{
    MachineRow{.kind = MachineKind::Vga,
               .name = "vga",
               .description = "VGA without a VESA BIOS",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Vga>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Vesa,
               .name = "vesa",
               .description = "VGA with a VESA BIOS",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Vga>,
               .bios = biosOf<VgaBios, Vga, kVesa64k>},
    MachineRow{.kind = MachineKind::VesaGran4k,
               .name = "vesa-gran4k",
               .description = "VGA with a VESA BIOS, 4 KB window granularity",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Vga>,
               .bios = biosOf<VgaBios, Vga, kVesa4k>},
    MachineRow{.kind = MachineKind::VesaNoWindowFn,
               .name = "vesa-nowinfn",
               .description = "VGA with a VESA BIOS, no window function",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Vga>,
               .bios = biosOf<VgaBios, Vga, kVesaNoWindowFunction>},
    MachineRow{.kind = MachineKind::VesaNo101,
               .name = "vesa-no101",
               .description = "VGA with a VESA BIOS listing only mode 100h",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Vga>,
               .bios = biosOf<VgaBios, Vga, kVesaWithout101>},
    MachineRow{.kind = MachineKind::Paradise,
               .name = "paradise",
               .description = "Paradise PVGA1A super-VGA",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<ParadisePvga1a>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Ati,
               .name = "ati",
               .description = "ATI 28800 super-VGA",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Ati28800>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Trident,
               .name = "trident",
               .description = "Trident 8900C super-VGA",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Trident, Trident::kVersion8900C>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Trident8800,
               .name = "trident8800",
               .description = "Trident 8800CS (found as plain VGA)",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Trident, Trident::kVersion8800CS>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Tseng,
               .name = "tseng",
               .description = "Tseng ET4000 super-VGA",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<TsengEt4000>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Oak,
               .name = "oak",
               .description = "Oak OTI-067 super-VGA",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<OakOti067>,
               .bios = biosOf<VgaBios, Vga, kNoVesa>},
    MachineRow{.kind = MachineKind::Cga,
               .name = "cga",
               .description = "Colour graphics adapter",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Cga>,
               .bios = biosOf<CgaBios, Cga>},
    MachineRow{.kind = MachineKind::Ega,
               .name = "ega",
               .description = "Enhanced graphics adapter, 256 KB",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Ega>,
               .bios = biosOf<EgaBios, Ega>},
    MachineRow{.kind = MachineKind::Hercules,
               .name = "hercules",
               .description = "Hercules graphics card",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Hercules>,
               .bios = biosOf<MonochromeBios, Monochrome>},
    MachineRow{.kind = MachineKind::Mda,
               .name = "mda",
               .description = "Monochrome display adapter, text only",
               .cycleHz = kClass386CycleHz,
               .adapter = adapterOf<Monochrome>,
               .bios = biosOf<MonochromeBios, Monochrome>},
};

}  // namespace

// A view of the static table, not a copy, so the span and references to its rows stay valid while
// the program runs.
std::span<const MachineRow> machineTable() { return kMachines; }

// A kind without a row gets the first one, the plain VGA, and no error; a caller that must tell
// the two apart can compare the returned row's kind with the one it asked for.
const MachineRow& machineRow(MachineKind kind) {
  for (const MachineRow& row : kMachines) {
    if (row.kind == kind) return row;
  }
  return kMachines.front();
}

// The whole name must match, case included: "vesa" does not find "vesa-gran4k", and "VGA" gives
// nullopt, which leaves the reply to a bad name to the caller.
std::optional<MachineKind> parseMachineKind(std::string_view name) {
  for (const MachineRow& row : kMachines) {
    if (row.name == name) return row.kind;
  }
  return std::nullopt;
}

// The inverse of parseMachineKind for every kind in the table. Unlike machineRow it does not fall
// back to the VGA: a kind without a row gives "unknown", which parseMachineKind does not accept.
std::string_view machineKindName(MachineKind kind) {
  for (const MachineRow& row : kMachines) {
    if (row.kind == kind) return row.name;
  }
  return "unknown";
}

std::string machineKindNames() {
  std::string names;
  for (const MachineRow& row : kMachines) {
    // The separator goes before each name but the first, giving "vga, vesa, vesa-gran4k" and so on
    // with no trailing comma. The test looks at the text built so far, so it relies on the first
    // row's name not being empty.
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

}  // namespace pc
