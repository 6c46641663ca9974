// A picture program run as the user sees it, in the real-time clock: the wall time from the start
// to the first frame of the picture in the window (needs a display, e.g. under Xvfb), and the
// host processor's share during a five-second timed wait without a window.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/plate_bench_helpers.h"
#include "tools/session.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_StartToFirstFrameInWindow(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under Xvfb (xvfb-run -a)");
    return;
  }
  const auto file = bench::plate1File();
  for (auto _ : state) {
    present::SessionOptions options = bench::plate1Session(present::DisplayChoice::Window);
    Clock::time_point shown{};
    options.onPictureShown = [&shown] { shown = Clock::now(); };
    const auto start = Clock::now();
    const int code = present::runPictureProgram(file, {"/W01"}, options);
    if (code != 0 || shown == Clock::time_point{}) {
      state.SkipWithError("the picture was not shown in a window");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
  }
}
BENCHMARK(BM_StartToFirstFrameInWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ProcessorShareDuringW05(benchmark::State& state) {
  const auto file = bench::plate1File();
  const int noKeys = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  double share = 0;
  for (auto _ : state) {
    present::SessionOptions options = bench::plate1Session(present::DisplayChoice::None);
    options.keyInput = noKeys;
    const double cpuBefore = bench::processorSeconds();
    const auto start = Clock::now();
    const int code = present::runPictureProgram(file, {"/W05"}, options);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    share = (bench::processorSeconds() - cpuBefore) / wall;
    if (code != 0) state.SkipWithError("the run did not end with code 0");
  }
  ::close(noKeys);
  state.counters["processor_share"] = share;
}
BENCHMARK(BM_ProcessorShareDuringW05)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
