// What VEXLOR sends to the terminal: the bytes and writes up to the title screen's key wait, and
// the bytes of one typed letter's echo with its counter, in 16-colour and 24-bit colour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench/readout/typed_letters.h"
#include "readout/console/console.h"
#include "readout/console/files.h"
#include "readout/console/scripted_keys.h"
#include "readout/program.h"
#include "readout/terminal/terminal_display.h"
#include "terminal/terminal_output.h"

namespace {

class CountingOutput : public terminal::TerminalOutput {
 public:
  void write(std::string_view text) override {
    bytes += text.size();
    ++writes;
  }
  std::size_t bytes = 0;
  std::size_t writes = 0;
};

const char* colourTerm(const benchmark::State& state) {
  return state.range(0) == 24 ? "truecolor" : nullptr;
}

void BM_BytesToTitleScreen(benchmark::State& state) {
  CountingOutput out;
  for (auto _ : state) {
    out = {};
    terminal::TerminalDisplay display(out, terminal::displayOptionsFor(colourTerm(state), "xterm"));
    readout::ScriptedKeys keys;  // none: the title screen's key wait ends the run
    readout::Console con(keys, display);
    readout::FileServices files;
    readout::Program p(con, files);
    try {
      readout::runProgram(p);
    } catch (const readout::KeysExhausted&) {
    }
  }
  state.counters["bytes"] = static_cast<double>(out.bytes);
  state.counters["writes"] = static_cast<double>(out.writes);
}
BENCHMARK(BM_BytesToTitleScreen)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

// 200 letters typed one at a time, each shown before the next (as a person types); the bytes of
// each letter's update, from the second letter on, whatever its place in the grid.
void BM_BytesPerTypedLetter(benchmark::State& state) {
  std::vector<std::size_t> perLetter;
  for (auto _ : state) {
    CountingOutput out;
    terminal::TerminalDisplay display(out, terminal::displayOptionsFor(colourTerm(state), "xterm"));
    readout::ScriptedKeys keys;
    readout::Console con(keys, display);
    con.setStepLength(std::chrono::nanoseconds(0));
    readout::FileServices files;
    readout::Program p(con, files);
    typeLettersOneByOne(keys, 200);
    perLetter.clear();
    std::size_t before = 0;
    int letters = 0;
    keys.onRequest = [&](const std::string& key) {
      if (key.empty()) return;  // the gap: the letter before it has been shown
      if (letters >= 2) perLetter.push_back(out.bytes - before);
      before = out.bytes;
      ++letters;
    };
    try {
      readout::entryScreen(p);
    } catch (const readout::KeysExhausted&) {
    }
  }
  if (perLetter.empty()) std::abort();
  std::sort(perLetter.begin(), perLetter.end());
  double sum = 0;
  for (const std::size_t n : perLetter) sum += static_cast<double>(n);
  state.counters["bytes_mean"] = sum / static_cast<double>(perLetter.size());
  state.counters["bytes_max"] = static_cast<double>(perLetter.back());
}
BENCHMARK(BM_BytesPerTypedLetter)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
