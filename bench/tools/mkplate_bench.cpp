// mkplate on a photograph-sized JPEG (4000 by 3000) fitted to the VESA mode: the wall time of
// the whole program and its peak memory; and the mean colour error of an 8-bit palette of the
// picture's own, with and without dithering, as the screen shows it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "tools/images/colour_reduction.h"

namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

// Something like a photograph: smooth light over the frame with fine detail on it.
std::uint8_t photoSample(int x, int y, int c) {
  const double u = static_cast<double>(x) / kPhotoWidth, v = static_cast<double>(y) / kPhotoHeight;
  const double light = 0.5 + 0.25 * std::sin(6.0 * u + 2.0 * c) * std::cos(4.0 * v - c);
  const double detail = 0.08 * std::sin(x * 0.37 + c) * std::sin(y * 0.23);
  return static_cast<std::uint8_t>(std::lround(255.0 * std::clamp(light + detail, 0.0, 1.0)));
}

// Writes the photograph as a JPEG file beside the other temporary files; returns its path.
std::string writePhotoJpeg() {
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("mkplate_bench_" + std::to_string(::getpid()) + ".jpg")).string();
  FILE* out = std::fopen(file.c_str(), "wb");
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = kPhotoWidth;
  info.image_height = kPhotoHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(kPhotoWidth * 3);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < kPhotoWidth; ++x) {
      for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(x * 3 + c)] = photoSample(x, y, c);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(out);
  return file;
}

void BM_MkplateFitVesaFromLargeJpeg(benchmark::State& state) {
  const std::string input = writePhotoJpeg();
  const std::string output = input + ".EXE";
  const std::string mkplate = std::string(BIN_DIR) + "/mkplate";
  long peakKb = 0;
  for (auto _ : state) {
    const pid_t child = ::fork();
    if (child == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::execl(mkplate.c_str(), "mkplate", "--fit", "vesa", "--auto", input.c_str(), output.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(126);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("mkplate failed");
      break;
    }
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
  std::filesystem::remove(output);
  std::filesystem::remove(input);
}
BENCHMARK(BM_MkplateFitVesaFromLargeJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A smooth gradient over the VESA screen, reduced to 256 colours of its own.
void BM_MeanColourErrorAtEightBits(benchmark::State& state) {
  tools::RgbImage picture;
  picture.width = 640;
  picture.height = 480;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.rgb.push_back(static_cast<std::uint8_t>(x * 255 / 639));
      picture.rgb.push_back(static_cast<std::uint8_t>(y * 255 / 479));
      picture.rgb.push_back(static_cast<std::uint8_t>(255 - (x + y) * 255 / 1118));
    }
  }
  const bool dither = state.range(0) != 0;
  tools::ReduceResult reduced;
  for (auto _ : state) {
    reduced = tools::reduceColours(picture, {.bitsPerPixel = 8, .dither = dither});
    benchmark::DoNotOptimize(reduced.picture.pixels.data());
  }
  // The DAC shows each component's top six bits, widened back to eight.
  double error = 0;
  for (std::size_t i = 0; i < reduced.picture.pixels.size(); ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      const int dac = reduced.picture.palette[reduced.picture.pixels[i] * 3u + c] >> 2;
      error += std::abs(((dac << 2) | (dac >> 4)) - picture.rgb[i * 3 + c]);
    }
  }
  state.counters["mean_error"] = error / static_cast<double>(picture.rgb.size());
}
BENCHMARK(BM_MeanColourErrorAtEightBits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
