// What VEXLOR's terminal receives, counted at the far end of a pseudo-terminal set up as VEXLOR
// sets up its own (raw mode, 80 by 25), with the real clock and keys typed at a person's pace:
// the bytes up to the title screen's key wait, the bytes of one typed letter's echo with its
// counter, and the bytes of each readout series against the text it prints. Arguments: 16 for
// TERM=xterm, 256 for xterm-256color, 24 for COLORTERM=truecolor.
#include <benchmark/benchmark.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/readout/drained_pty.h"
#include "bench/readout/typed_letters.h"
#include "readout/console/console.h"
#include "readout/console/files.h"
#include "readout/console/key_source.h"
#include "readout/core/alphabet.h"
#include "readout/core/series.h"
#include "readout/program.h"
#include "readout/terminal/terminal_display.h"
#include "terminal/escapes.h"
#include "terminal/terminal.h"
#include "terminal/terminal_output.h"
#include "tests/support/scripted_keys.h"

namespace {

// A person's pause before each key: longer than the display's interval between updates, so the
// program's output after a key is sent as it is for a person typing.
constexpr std::chrono::milliseconds kPause{25};

// The pseudo-terminal in VEXLOR's raw mode, so what arrives is exactly what VEXLOR sends.
struct VexlorPty {
  VexlorPty() {
    termios modes{};
    if (::tcgetattr(pty.slave(), &modes) != 0) std::abort();
    const termios raw = terminal::Terminal::rawModeOf(modes);
    if (::tcsetattr(pty.slave(), TCSANOW, &raw) != 0) std::abort();
  }
  DrainedPty pty;
};

// The scripted keys, each handed out after a person's pause; at each wait for a key, once the
// terminal has received everything written so far, `onWait` is told how many bytes that is.
class PacedKeys : public readout::KeySource {
 public:
  PacedKeys(readout::ScriptedKeys& script, const DrainedPty& pty, const terminal::TerminalDisplay& display)
      : script_(script), pty_(pty), display_(display) {}
  std::function<void(std::uint64_t received)> onWait;

  std::string pollKey() override { return script_.pollKey(); }
  std::string waitKey() override {
    pause();
    return script_.waitKey();
  }
  void awaitKey() override {
    script_.awaitKey();
    pause();
  }

 private:
  void pause() {
    pty_.waitUntilReceived(display_.bytesWritten());
    if (onWait) onWait(pty_.received());
    std::this_thread::sleep_for(kPause);
  }
  readout::ScriptedKeys& script_;
  const DrainedPty& pty_;
  const terminal::TerminalDisplay& display_;
};

// The display's bytes sent on to the pseudo-terminal and kept, to be told apart by kind.
class KeptOutput : public terminal::TerminalOutput {
 public:
  explicit KeptOutput(int fd) : out_(fd) {}
  void write(std::string_view bytes) override {
    const std::lock_guard lock(mutex_);
    kept_.append(bytes);
    out_.write(bytes);
  }
  std::string kept() const {
    const std::lock_guard lock(mutex_);
    return kept_;
  }

 private:
  terminal::FdOutput out_;
  mutable std::mutex mutex_;
  std::string kept_;
};

// The bytes of one answer by what they do: showing and hiding the cursor, saving and restoring
// it, moving it, setting colours, and the cells' own text.
struct BytesByKind {
  double visibility = 0, saveRestore = 0, moves = 0, colours = 0, text = 0;
};

void addKinds(std::string_view bytes, BytesByKind& kinds) {
  namespace escape = terminal::escape;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::string_view rest = bytes.substr(at);
    if (rest.starts_with(escape::kHideCursor) || rest.starts_with(escape::kShowCursor)) {
      kinds.visibility += static_cast<double>(escape::kHideCursor.size());
      at += escape::kHideCursor.size();
    } else if (rest.starts_with(escape::kSaveCursor) || rest.starts_with(escape::kRestoreCursor)) {
      kinds.saveRestore += static_cast<double>(escape::kSaveCursor.size());
      at += escape::kSaveCursor.size();
    } else if (rest.starts_with(escape::kIntroducer)) {
      std::size_t end = escape::kIntroducer.size();
      while (end < rest.size() && (rest[end] < 0x40 || rest[end] > 0x7E)) ++end;
      const std::size_t length = std::min(end + 1, rest.size());
      (rest[length - 1] == 'm' ? kinds.colours : kinds.moves) += static_cast<double>(length);
      at += length;
    } else {
      kinds.text += 1;
      ++at;
    }
  }
}

terminal::DisplayOptions optionsFor(const benchmark::State& state) {
  switch (state.range(0)) {
    case 24: return terminal::displayOptionsFor("truecolor", "xterm-256color");
    case 256: return terminal::displayOptionsFor(nullptr, "xterm-256color");
    default: return terminal::displayOptionsFor(nullptr, "xterm");
  }
}

// The bytes between one wait for a key and the next.
std::vector<double> stepsBetween(const std::vector<std::uint64_t>& waits) {
  std::vector<double> steps;
  for (std::size_t i = 1; i < waits.size(); ++i) steps.push_back(static_cast<double>(waits[i] - waits[i - 1]));
  return steps;
}

void BM_BytesToTitleScreen(benchmark::State& state) {
  std::uint64_t bytes = 0, writes = 0;
  for (auto _ : state) {
    VexlorPty terminalSide;
    terminal::FdOutput output(terminalSide.pty.slave());
    terminal::TerminalDisplay display(output, optionsFor(state));
    readout::ScriptedKeys keys;  // none: the title screen's key wait ends the run
    readout::Console con(keys, display);
    readout::FileServices files;
    readout::Program p(con, files);
    try {
      readout::runProgram(p);
    } catch (const readout::KeysExhausted&) {
    }
    terminalSide.pty.waitUntilReceived(display.bytesWritten());
    bytes = terminalSide.pty.received();
    writes = display.writes();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["writes"] = static_cast<double>(writes);
}
BENCHMARK(BM_BytesToTitleScreen)->Arg(16)->Arg(256)->Arg(24)->Unit(benchmark::kMicrosecond);

// 120 letters typed one at a time on the entry screen, each shown before the next; the bytes of
// each letter's answer (its echo and the counter), from the second letter to the 119th, in all
// and by kind (the *_mean counters): the counter sits off the cursor's path, so it is written
// with the cursor hidden, and the hide and show are 12 of the bytes.
void BM_BytesPerTypedLetter(benchmark::State& state) {
  constexpr int kLetters = 120;
  std::vector<double> perLetter;
  BytesByKind kinds;
  for (auto _ : state) {
    VexlorPty terminalSide;
    KeptOutput output(terminalSide.pty.slave());
    terminal::TerminalDisplay display(output, optionsFor(state));
    readout::ScriptedKeys script;
    script.idle();  // the screen is shown before the first letter
    typeLettersOneByOne(script, kLetters);
    PacedKeys keys(script, terminalSide.pty, display);
    std::vector<std::uint64_t> waits;
    std::vector<std::size_t> keptAt;
    keys.onWait = [&](std::uint64_t received) {
      waits.push_back(received);
      keptAt.push_back(output.kept().size());
    };
    readout::Console con(keys, display);
    readout::FileServices files;
    readout::Program p(con, files);
    try {
      readout::entryScreen(p);
    } catch (const readout::KeysExhausted&) {
    }
    // The screen's first wait and one after each letter but the last, which ends the script.
    if (waits.size() != kLetters) std::abort();
    perLetter = stepsBetween(waits);
    perLetter.erase(perLetter.begin());
    kinds = {};
    const std::string kept = output.kept();
    for (std::size_t i = 2; i < keptAt.size(); ++i)
      addKinds(std::string_view(kept).substr(keptAt[i - 1], keptAt[i] - keptAt[i - 1]), kinds);
  }
  const auto mean = [&](double total) { return total / static_cast<double>(perLetter.size()); };
  state.counters["visibility_mean"] = mean(kinds.visibility);
  state.counters["save_restore_mean"] = mean(kinds.saveRestore);
  state.counters["moves_mean"] = mean(kinds.moves);
  state.counters["colours_mean"] = mean(kinds.colours);
  state.counters["text_mean"] = mean(kinds.text);
  double sum = 0, most = 0;
  for (const double n : perLetter) {
    sum += n;
    most = std::max(most, n);
  }
  state.counters["bytes_mean"] = sum / static_cast<double>(perLetter.size());
  state.counters["bytes_max"] = most;
}
BENCHMARK(BM_BytesPerTypedLetter)->Arg(16)->Arg(256)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);

// The readout of a 400-letter ciphertext through every skip from 2 to 10, each pause answered
// after a person's pause: the bytes from the key that starts a series to the next pause, against
// the series' own text (its heading, and each letter with the blank after it).
void BM_BytesPerReadoutSeries(benchmark::State& state) {
  constexpr std::size_t kLetters = 400;
  std::string ciphertext;
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < kLetters; ++i) {
    seed = seed * 1103515245u + 12345u;
    ciphertext += readout::CipherAlphabet[(seed >> 16) % readout::kAlphabetSize];
  }
  std::vector<double> bytes;
  for (auto _ : state) {
    VexlorPty terminalSide;
    terminal::FdOutput output(terminalSide.pty.slave());
    terminal::TerminalDisplay display(output, optionsFor(state));
    readout::ScriptedKeys script;
    script.type("\r");  // no slow-down
    script.type("\r");  // all skips
    script.type(std::string(2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10, 'k'));  // 53 pauses and the last key
    PacedKeys keys(script, terminalSide.pty, display);
    std::vector<std::uint64_t> waits;
    keys.onWait = [&](std::uint64_t received) { waits.push_back(received); };
    readout::Console con(keys, display);
    readout::FileServices files;
    readout::Program p(con, files);
    p.st->cipherString = ciphertext;
    readout::runPoint(p, readout::Point::ReadoutScreen);
    // The speed question, the skips question, then one wait after each of the 54 series.
    if (waits.size() != 2 + 54) {
      state.SkipWithError(("waits: " + std::to_string(waits.size())).c_str());
      return;
    }
    bytes = stepsBetween(waits);
    bytes.erase(bytes.begin());
  }
  double sent = 0, text = 0;
  for (int skip = 2; skip <= 10; ++skip) {
    for (int k = 1; k <= skip; ++k) {
      text += static_cast<double>(readout::ordinalNameOf(skip).size() + readout::seriesLabel(k).size());
      for ([[maybe_unused]] const std::size_t i : readout::SeriesWalk(kLetters, static_cast<std::size_t>(skip), static_cast<std::size_t>(k)))
        text += 2;
    }
  }
  for (const double n : bytes) sent += n;
  state.counters["bytes_per_text_byte"] = sent / text;
  state.counters["bytes"] = sent;
}
BENCHMARK(BM_BytesPerReadoutSeries)->Arg(16)->Arg(256)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
