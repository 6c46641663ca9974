// Typing on the entry screen: the time from a key reaching the program to its echoed letter and
// the counter being on the screen model, and to the display being brought up to date (nothing, or
// the terminal renderer writing into a pseudo-terminal), by the position of the letter in the grid.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/readout/drained_pty.h"
#include "bench/readout/typed_letters.h"
#include "readout/console/console.h"
#include "readout/console/display.h"
#include "readout/console/files.h"
#include "readout/program.h"
#include "readout/terminal/terminal_display.h"
#include "terminal/terminal_output.h"
#include "tests/support/scripted_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

// Passes updates on (to nothing, or to the terminal renderer) and notes when an urgent one, as
// before waiting for a key, has been done.
class TimedDisplay : public readout::Display {
 public:
  explicit TimedDisplay(readout::Display* inner) : inner_(inner) {}
  std::function<void()> onUpdate;
  void update(const readout::ScreenModel& screen, bool urgent) override {
    if (inner_) inner_->update(screen, urgent);
    if (urgent && onUpdate) onUpdate();
  }
  void bell() override {
    if (inner_) inner_->bell();
  }
  void suspend() override {}
  void resume() override {}

 private:
  readout::Display* inner_;
};

struct KeyTimes {
  std::vector<double> model;    // seconds from key to the next request for a key
  std::vector<double> display;  // seconds from key to the first urgent display update after it
};

// One whole entry of 1000 letters; the answer to the limit question ends it.
KeyTimes typeThousandLetters(readout::Display* shownOn = nullptr) {
  readout::ScriptedKeys keys;
  TimedDisplay display(shownOn);
  readout::Console con(keys, display);
  con.setStepLength(std::chrono::nanoseconds(0));
  readout::FileServices files;
  readout::Program p(con, files);

  typeLettersOneByOne(keys, 1000);
  keys.type("\r");

  KeyTimes times;
  times.model.assign(1001, 0.0);
  times.display.assign(1001, 0.0);
  int letter = 0;
  Clock::time_point handedOut;
  bool modelDue = false, displayDue = false;
  keys.onRequest = [&](const std::string& key) {
    const auto now = Clock::now();
    if (modelDue) {
      times.model[static_cast<std::size_t>(letter)] =
          std::chrono::duration<double>(now - handedOut).count();
      modelDue = false;
    }
    if (!key.empty() && letter < 1000) {
      ++letter;
      handedOut = Clock::now();
      modelDue = displayDue = true;
    }
  };
  display.onUpdate = [&] {
    if (!displayDue) return;
    times.display[static_cast<std::size_t>(letter)] =
        std::chrono::duration<double>(Clock::now() - handedOut).count();
    displayDue = false;
  };
  const readout::Point next = readout::entryScreen(p);
  if (next != readout::Point::SetupDialog || p.st->letterCount != 1000) std::abort();
  return times;
}

// Manual time: the latency of the key at the given position, one whole entry per iteration (a
// fixed count of iterations, as each entry costs far more than the one key it times).
void BM_KeyToScreenModel(benchmark::State& state) {
  const auto position = static_cast<std::size_t>(state.range(0));
  double displaySum = 0;
  for (auto _ : state) {
    const KeyTimes times = typeThousandLetters();
    state.SetIterationTime(times.model[position]);
    displaySum += times.display[position];
  }
  state.counters["to_display_us"] =
      benchmark::Counter(displaySum * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_KeyToScreenModel)->Arg(1)->Arg(79)->Arg(80)->Arg(500)->Arg(999)->Arg(1000)
    ->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same through the terminal renderer: manual time is the key to its bytes written to the
// pseudo-terminal (the urgent update before the program waits again).
void BM_KeyToTerminal(benchmark::State& state) {
  const auto position = static_cast<std::size_t>(state.range(0));
  DrainedPty pty;
  terminal::FdOutput output(pty.slave());
  terminal::TerminalDisplay shown(output, terminal::displayOptionsFor(nullptr, "xterm-256color"));
  const std::uint64_t bytesBefore = shown.bytesWritten();
  for (auto _ : state) {
    const KeyTimes times = typeThousandLetters(&shown);
    state.SetIterationTime(times.display[position]);
  }
  state.counters["bytes_per_entry"] = benchmark::Counter(
      static_cast<double>(shown.bytesWritten() - bytesBefore) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_KeyToTerminal)->Arg(1)->Arg(80)->Arg(999)->Arg(1000)
    ->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

// The whole entry of 1000 letters, for the mean cost of a key.
void BM_ThousandLetterEntry(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(typeThousandLetters());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandLetterEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
