// The skip readout of an 8000-letter ciphertext through every skip from 2 to 10 (Enter at the
// series question, every pause answered with a key other than X): into the screen model alone,
// and through the terminal display into a pseudo-terminal whose other side is read by a thread.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "readout/console/console.h"
#include "readout/console/display.h"
#include "readout/console/files.h"
#include "readout/console/scripted_keys.h"
#include "readout/program.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_output.h"

namespace {

constexpr int kLetters = 8000;
// The +4 listing once, then every letter once in each of the nine skips.
constexpr std::int64_t kLettersPrinted = kLetters * 10;

std::string ciphertext() {
  static const char kAlphabet[] = "ABCDEFGHIKLMNOPQRSTVY";
  std::string text;
  std::uint32_t seed = 12345;
  for (int i = 0; i < kLetters; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += kAlphabet[(seed >> 16) % 21];
  }
  return text;
}

void scriptReadout(readout::ScriptedKeys& keys) {
  keys.type("\r");  // no slow-down
  keys.type("\r");  // all skips
  keys.type(std::string(2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10, 'k'));  // 53 pauses and the last key
}

void runReadout(readout::Display& display) {
  readout::ScriptedKeys keys;
  scriptReadout(keys);
  readout::Console console(keys, display);
  readout::FileServices files;
  readout::Program program(console, files);
  program.st->cipherString = ciphertext();
  const readout::Point next = readout::runPoint(program, readout::Point::ReadoutScreen);
  if (next != readout::Point::AfterReadoutMenu || keys.remaining() != 0) std::abort();
  console.flush();
}

void ReadoutIntoScreenModel(benchmark::State& state) {
  for (auto _ : state) {
    readout::NullDisplay display;
    runReadout(display);
  }
  state.counters["letters_per_second"] = benchmark::Counter(
      static_cast<double>(kLettersPrinted * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ReadoutIntoScreenModel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A pseudo-terminal of 80 by 25 whose master side is drained as fast as a terminal would take it.
class DrainedPty {
 public:
  DrainedPty() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
    reader_ = std::thread([this] {
      char buffer[65536];
      while (!stop_) {
        pollfd fd{master_, POLLIN, 0};
        if (::poll(&fd, 1, 20) <= 0) continue;
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        received_ += static_cast<std::uint64_t>(n);
      }
    });
  }
  ~DrainedPty() {
    stop_ = true;
    reader_.join();
    ::close(slave_);
    ::close(master_);
  }
  int slave() const { return slave_; }

 private:
  int master_ = -1, slave_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> received_{0};
  std::thread reader_;
};

// range(0): 1 sends every update (as a slowed readout does), 0 keeps the rate of 60 a second.
void ReadoutIntoPseudoTerminal(benchmark::State& state) {
  DrainedPty pty;
  terminal::FdOutput output(pty.slave());
  terminal::DisplayOptions options = terminal::displayOptionsFor(nullptr, "xterm");
  if (state.range(0) == 1) options.minimumInterval = std::chrono::nanoseconds::zero();
  std::uint64_t bytes = 0, writes = 0;
  for (auto _ : state) {
    terminal::TerminalDisplay display(output, options);
    runReadout(display);
    bytes += display.bytesWritten();
    writes += display.writes();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["letters_per_second"] = benchmark::Counter(
      static_cast<double>(kLettersPrinted) * iterations, benchmark::Counter::kIsRate);
  state.counters["bytes_per_letter"] =
      static_cast<double>(bytes) / (static_cast<double>(kLettersPrinted) * iterations);
  state.counters["writes"] = static_cast<double>(writes) / iterations;
}
BENCHMARK(ReadoutIntoPseudoTerminal)
    ->ArgName("every_update")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
