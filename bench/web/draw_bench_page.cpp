// The viewer's work in the page's build, in the fast clock, as bench/picture/draw_bench.cpp
// measures it natively: drawing PLATE1 on the VESA machine with its rows raw and run-length
// coded, and one 8-bit fade-in. bench/web/measure_page.py calls these in headless Chromium.
#include <emscripten.h>

#include <chrono>
#include <span>

#include "bench/picture/viewer_at_mode_set.h"
#include "pc/board/idle_host.h"
#include "pc/pc.h"
#include "picture/display/palette.h"
#include "picture/display/rows.h"
#include "picture/records/image_layout.h"
#include "picture/viewer.h"
#include "web/shared/packaged_files.h"

namespace {

// The page's host, but for its turns of the event loop: the figures are the work alone.
class WorkOnlyHost final : public pc::IdleHost {
 public:
  WallClock::duration idleUntil(WallClock::time_point) override { return {}; }
  void breathe() override {}
};

// A VESA machine with the program loaded and the viewer brought up to its mode set.
struct ReadyViewer {
  WorkOnlyHost host;
  pc::Pc machine{pc::Config{.kind = pc::MachineKind::Vesa, .clock = pc::ClockMode::Fast, .host = &host}};
  picture::ViewerPtr viewer = picture::createViewer();
  bool ok = false;

  explicit ReadyViewer(std::span<const std::uint8_t> file) {
    ok = bench::bringUpToModeSet(machine, file, *viewer, picture::AdapterKind::Vesa);
  }
};

template <class Work>
double millisecondsEach(int repetitions, Work work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repetitions; ++i) work();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count() / repetitions;
}

}  // namespace

extern "C" {

// Milliseconds per draw of PLATE1 (its run-length copy when `runLength`), or -1.
EMSCRIPTEN_KEEPALIVE double bench_draw(int runLength, int repetitions) {
  const auto file = web::packagedFile(runLength != 0 ? "PLATE1RLE.EXE" : "PLATE1.EXE");
  if (!file) return -1;
  ReadyViewer ready(*file);
  if (!ready.ok) return -1;
  return millisecondsEach(repetitions, [&] { picture::drawPicture(ready.machine, *ready.viewer); });
}

// Milliseconds per fade-in of PLATE1's 8-bit picture, or -1.
EMSCRIPTEN_KEEPALIVE double bench_fade(int repetitions) {
  const auto file = web::packagedFile("PLATE1.EXE");
  if (!file) return -1;
  ReadyViewer ready(*file);
  if (!ready.ok) return -1;
  return millisecondsEach(repetitions, [&] { picture::fadeIn(ready.machine, *ready.viewer); });
}

}  // extern "C"
