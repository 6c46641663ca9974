// The viewer's work on the emulated PC in the fast clock: drawing PLATE1 on the VESA machine,
// against a plain copy of the same bytes, and one 8-bit fade.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "pc/pc.h"
#include "picture/display/detect.h"
#include "picture/display/modes.h"
#include "picture/display/palette.h"
#include "picture/display/rows.h"
#include "picture/header.h"
#include "picture/viewer.h"

namespace {

std::vector<std::uint8_t> plate1() {
  std::ifstream in(std::string(BIN_DIR) + "/PLATE1.EXE", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ViewerDeleter {
  void operator()(picture::Viewer* viewer) const { picture::destroyViewer(viewer); }
};

// A machine with PLATE1 loaded and the viewer brought up to its mode set, as the start-up
// sequence does it.
struct ReadyViewer {
  pc::Pc machine{pc::Config{pc::MachineKind::Vesa, pc::ClockMode::Fast}};
  std::unique_ptr<picture::Viewer, ViewerDeleter> viewer{picture::createViewer()};
  bool ok = false;

  ReadyViewer() {
    const auto file = plate1();
    if (!machine.load(file, {}).ok) return;
    picture::Viewer& v = *viewer;
    v.codeSegment = machine.imageSegment();
    picture::readPictureHeader(machine, v.codeSegment, v.header);
    v.header.dataOffset = picture::pictureDataOffset();
    v.state.adapter = picture::AdapterKind::None;
    picture::detectAdapter(machine, v);
    v.state.adapter = picture::detectSuperVga(machine, v);
    ok = v.state.adapter == picture::AdapterKind::Vesa &&
         picture::setDisplayMode(machine, v, v.state.adapter, v.header.bitsPerPixel);
  }
};

void BM_DrawPlate1OnVesa(benchmark::State& state) {
  ReadyViewer ready;
  if (!ready.ok) {
    state.SkipWithError("PLATE1 does not reach its VESA mode");
    return;
  }
  for (auto _ : state) {
    picture::drawPicture(ready.machine, *ready.viewer);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 434 * 480);
}
BENCHMARK(BM_DrawPlate1OnVesa)->Unit(benchmark::kMillisecond);

// The same bytes the draw puts on the screen (480 rows of 434), copied row by row into a frame
// buffer of 640-byte lines.
void BM_MemcpyPlate1Rows(benchmark::State& state) {
  const auto file = plate1();
  std::vector<std::uint8_t> screen(640 * 480);
  const std::size_t rows = 64 + 0x2960;
  if (file.size() < rows + 434 * 480) {
    state.SkipWithError("PLATE1.EXE missing");
    return;
  }
  for (auto _ : state) {
    for (std::size_t y = 0; y < 480; ++y) {
      std::memcpy(&screen[y * 640], &file[rows + y * 434], 434);
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 434 * 480);
}
BENCHMARK(BM_MemcpyPlate1Rows)->Unit(benchmark::kMicrosecond);

// One fade-in of an 8-bit picture: 256 loads of the whole colour table.
void BM_Fade8Bit(benchmark::State& state) {
  ReadyViewer ready;
  if (!ready.ok) {
    state.SkipWithError("PLATE1 does not reach its VESA mode");
    return;
  }
  for (auto _ : state) {
    picture::fadeIn(ready.machine, *ready.viewer);
  }
}
BENCHMARK(BM_Fade8Bit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
