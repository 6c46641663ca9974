// The viewer's work on the emulated PC in the fast clock: drawing PLATE1 on the VESA machine and
// on each super-VGA chipset, its rows stored raw and run-length coded, against a plain copy of the
// same bytes, and one 8-bit fade on the VESA and the Tseng machines.
#include <benchmark/benchmark.h>


#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "bench/plate_bench_helpers.h"
#include "bench/picture/viewer_at_mode_set.h"
#include "pc/pc.h"
#include "picture/display/palette.h"
#include "picture/display/rows.h"
#include "picture/records/image_layout.h"
#include "picture/viewer.h"
#include "tools/builder/plate_builder.h"

namespace {

constexpr int kPlate1Width = 434;
constexpr int kPlate1Height = 480;
constexpr std::size_t kPlate1Rows = 64 + picture::kRowsOffset;  // the rows in the file

// PLATE1's picture again, its rows run-length coded (empty when PLATE1.EXE is missing).
std::vector<std::uint8_t> plate1RunLength() {
  const auto file = bench::plate1File();
  if (file.size() < kPlate1Rows + std::size_t{kPlate1Width} * kPlate1Height) return {};
  tools::GreyPicture picture{.width = kPlate1Width, .height = kPlate1Height, .pixels = {}};
  picture.pixels.assign(file.begin() + kPlate1Rows,
                        file.begin() + kPlate1Rows + std::size_t{kPlate1Width} * kPlate1Height);
  return tools::buildPictureProgram(picture, {.bitsPerPixel = 8, .runLength = true}).file;
}

struct BenchMachine {
  pc::MachineKind kind;
  picture::AdapterKind found;  // what detection finds there
};

constexpr BenchMachine kMachines[] = {
    {.kind = pc::MachineKind::Vesa, .found = picture::AdapterKind::Vesa},
    {.kind = pc::MachineKind::Paradise, .found = picture::AdapterKind::Paradise},
    {.kind = pc::MachineKind::Ati, .found = picture::AdapterKind::Ati},
    {.kind = pc::MachineKind::Trident, .found = picture::AdapterKind::Trident8900},
    {.kind = pc::MachineKind::Tseng, .found = picture::AdapterKind::Tseng4000},
    {.kind = pc::MachineKind::Oak, .found = picture::AdapterKind::Oak},
};
constexpr int kVesa = 0;
constexpr int kTseng = 4;

// A machine with PLATE1 loaded and the viewer brought up to its mode set, as the start-up
// sequence does it.
struct ReadyViewer {
  pc::Pc machine;
  picture::ViewerPtr viewer = picture::createViewer();
  bool ok = false;

  ReadyViewer(const BenchMachine& which, const std::vector<std::uint8_t>& file)
      : machine(pc::Config{which.kind, pc::ClockMode::Fast}) {
    ok = bench::bringUpToModeSet(machine, file, *viewer, which.found);
  }
};

void drawPlate1(benchmark::State& state, const std::vector<std::uint8_t>& file) {
  const BenchMachine& which = kMachines[state.range(0)];
  state.SetLabel(std::string(pc::machineKindName(which.kind)));
  ReadyViewer ready(which, file);
  if (!ready.ok) {
    state.SkipWithError("PLATE1 does not reach its 640 by 480 mode");
    return;
  }
  for (auto _ : state) {
    picture::drawPicture(ready.machine, *ready.viewer);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPlate1Width * kPlate1Height);
}

// The argument is the row of kMachines.
void BM_DrawPlate1(benchmark::State& state) { drawPlate1(state, bench::plate1File()); }
BENCHMARK(BM_DrawPlate1)->DenseRange(0, std::size(kMachines) - 1)->Unit(benchmark::kMillisecond);

void BM_DrawPlate1RunLength(benchmark::State& state) { drawPlate1(state, plate1RunLength()); }
BENCHMARK(BM_DrawPlate1RunLength)->DenseRange(0, std::size(kMachines) - 1)->Unit(benchmark::kMillisecond);

// The same bytes the draw puts on the screen (480 rows of 434), copied row by row into a frame
// buffer of 640-byte lines.
void BM_MemcpyPlate1Rows(benchmark::State& state) {
  const auto file = bench::plate1File();
  std::vector<std::uint8_t> screen(640 * 480);
  const std::size_t rows = kPlate1Rows;
  if (file.size() < rows + std::size_t{kPlate1Width} * kPlate1Height) {
    state.SkipWithError("PLATE1.EXE missing");
    return;
  }
  for (auto _ : state) {
    for (std::size_t y = 0; y < kPlate1Height; ++y) {
      std::memcpy(&screen[y * 640], &file[rows + y * kPlate1Width], kPlate1Width);
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPlate1Width * kPlate1Height);
}
BENCHMARK(BM_MemcpyPlate1Rows)->Unit(benchmark::kMicrosecond);

// One fade-in of an 8-bit picture: 256 loads of the whole colour table. The argument is the row
// of kMachines.
void BM_Fade8Bit(benchmark::State& state) {
  const BenchMachine& which = kMachines[state.range(0)];
  state.SetLabel(std::string(pc::machineKindName(which.kind)));
  ReadyViewer ready(which, bench::plate1File());
  if (!ready.ok) {
    state.SkipWithError("PLATE1 does not reach its 640 by 480 mode");
    return;
  }
  const std::uint64_t startMicros = ready.machine.emulatedMicros();
  for (auto _ : state) {
    picture::fadeIn(ready.machine, *ready.viewer);
  }
  // How long one fade takes on the emulated machine itself.
  state.counters["emulated_ms"] = static_cast<double>(ready.machine.emulatedMicros() - startMicros) /
                                  1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Fade8Bit)->Arg(kVesa)->Arg(kTseng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
