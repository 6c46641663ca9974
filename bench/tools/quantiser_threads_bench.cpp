// libimagequant's threads: the colour reduction of pictures of the sizes mkplate hands it (a
// small one, each fit mode's screen, and the largest a picture program holds), at 8 bits plain
// and dithered and at 4 bits, for each thread count. Wall time, and the processor time of the
// whole process beside it ("cpu" counter, seconds per reduction).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "tools/images/colour_reduction.h"

namespace {

// Something like a photograph: smooth light with fine detail on it.
tools::RgbImage photo(int width, int height) {
  tools::RgbImage image;
  image.width = width;
  image.height = height;
  image.rgb.resize(image.pixelCount() * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
        const double light = 0.5 + 0.25 * std::sin(6.0 * u + 2.0 * c) * std::cos(4.0 * v - c);
        const double detail = 0.08 * std::sin(x * 0.37 + c) * std::sin(y * 0.23);
        image.rgb[static_cast<std::size_t>((y * width + x) * 3 + c)] =
            static_cast<std::uint8_t>(std::lround(255.0 * std::clamp(light + detail, 0.0, 1.0)));
      }
    }
  }
  return image;
}

double processSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

constexpr int kSides[][2] = {{100, 75}, {320, 200}, {640, 350}, {640, 480}, {776, 776}};
constexpr int kDepths[][2] = {{8, 0}, {8, 1}, {4, 0}};  // bits, dither

// Args: the picture's size (index into kSides), the depth (index into kDepths), the threads.
void BM_ReduceColours(benchmark::State& state) {
  const auto* side = kSides[state.range(0)];
  const auto* depth = kDepths[state.range(1)];
  const tools::RgbImage image = photo(side[0], side[1]);
  tools::ReduceOptions options;
  options.bitsPerPixel = depth[0];
  options.dither = depth[1] != 0;
  options.threads = static_cast<int>(state.range(2));
  const double before = processSeconds();
  for (auto _ : state) benchmark::DoNotOptimize(tools::reduceColours(image, options));
  state.counters["cpu"] = benchmark::Counter((processSeconds() - before) / static_cast<double>(state.iterations()));
  state.SetLabel(std::to_string(side[0]) + "x" + std::to_string(side[1]) + " " + std::to_string(depth[0]) +
                 " bits" + (depth[1] ? " dithered" : "") + ", " + std::to_string(state.range(2)) + " threads");
}

void threadCounts(benchmark::internal::Benchmark* b) {
  const auto cores = static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
  for (long s = 0; s < static_cast<long>(std::size(kSides)); ++s) {
    for (long d = 0; d < static_cast<long>(std::size(kDepths)); ++d) {
      for (const long threads : {1L, 2L, 4L, 8L, cores}) {
        if (threads <= cores) b->Args({s, d, threads});
      }
    }
  }
}

BENCHMARK(BM_ReduceColours)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
