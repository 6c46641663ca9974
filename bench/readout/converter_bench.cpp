// The text-file converter on the longest field a text can hold (32767 characters): processor time
// of the whole dialog and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "readout/console/console.h"
#include "readout/console/display.h"
#include "readout/console/files.h"
#include "readout/program.h"
#include "tests/support/scripted_keys.h"

namespace {

namespace fs = std::filesystem;

// One line of prose, no commas, cut to `length` characters.
std::string prose(std::size_t length) {
  const std::string_view line = "Jump quick Wax zebra and the lazy dogs of Quillmere! ";
  std::string text;
  while (text.size() < length) text += line;
  text.resize(length);
  return text;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A working directory of its own holding the input file SOURCE.
class BenchDirectory {
 public:
  explicit BenchDirectory(std::size_t length) {
    std::string pattern = "/tmp/converter_bench_XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    old_ = fs::current_path();
    fs::current_path(dir_);
    std::ofstream(dir_ / "SOURCE", std::ios::binary) << prose(length);
  }
  ~BenchDirectory() {
    fs::current_path(old_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

 private:
  fs::path dir_, old_;
};

void convertOnce(std::size_t expectedLength) {
  readout::ScriptedKeys keys;
  readout::NullDisplay display;
  readout::Console con(keys, display);
  readout::FileServices files;
  readout::Program p(con, files);
  keys.type("SOURCE\r");  // the file to read
  keys.type(" ");         // after the squeezed letters
  keys.type("TARGET\r");  // the Diskfile to write
  keys.type("\r");        // not again
  const readout::Point next = readout::convertTextFile(p);
  if (next != readout::Point::TitleScreen) std::abort();
  if (fs::file_size("TARGET") != expectedLength + 2) std::abort();
}

void BM_ConvertTextFile(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  BenchDirectory dir(length);
  // The letters the prose keeps: everything but blanks, the exclamation mark, X and Z.
  std::size_t letters = 0;
  for (const char c : prose(length)) {
    const int u = c & 223;
    if (u >= 'A' && u <= 'Y' && u != 'X') ++letters;
  }
  const long before = peakKilobytes();
  for (auto _ : state) convertOnce(letters);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(length));
  state.counters["peak_rss_kB"] = static_cast<double>(peakKilobytes());
  state.counters["peak_rss_growth_kB"] = static_cast<double>(peakKilobytes() - before);
}
BENCHMARK(BM_ConvertTextFile)->Arg(100)->Arg(8199)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
