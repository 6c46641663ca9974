// The skip readout of an 8000-letter ciphertext through every skip from 2 to 10 (Enter at the
// series question, every pause answered with a key other than X): into the screen model alone,
// and through the terminal display into a pseudo-terminal whose other side is read by a thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/readout/drained_pty.h"
#include "readout/console/console.h"
#include "readout/console/display.h"
#include "readout/console/files.h"
#include "readout/core/alphabet.h"
#include "readout/program.h"
#include "readout/terminal/terminal_display.h"
#include "terminal/terminal_output.h"
#include "tests/support/scripted_keys.h"

namespace {

constexpr int kLetters = 8000;
// The +4 listing once, then every letter once in each of the nine skips.
constexpr std::int64_t kLettersPrinted = kLetters * 10;

std::string ciphertext() {
  std::string text;
  std::uint32_t seed = 12345;
  for (int i = 0; i < kLetters; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += readout::CipherAlphabet[(seed >> 16) % readout::kAlphabetSize];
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
