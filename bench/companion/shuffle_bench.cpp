// Shuffled copies of a short text: skips 2 to 10 over 3000 letters, so each copy's pass is short
// and the cost of sharing the work shows. Real time for 2000 copies, on 1 thread and on many.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "companion/automaton.h"
#include "companion/significance.h"
#include "readout/core/alphabet.h"

namespace {

constexpr std::size_t kLetters = 3000;
constexpr std::size_t kCopies = 2000;
constexpr companion::SkipRange kSkips{2, 10};

struct Fixture {
  std::vector<std::uint8_t> symbols;
  std::vector<std::string> words = {"GOD", "LAMB", "TREE", "DAVID"};
  Fixture() {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> letter(0, readout::CipherAlphabet.size() - 1);
    std::string text(kLetters, ' ');
    for (char& c : text) c = readout::CipherAlphabet[letter(random)];
    symbols = companion::toSymbols(text);
  }
};

void ShuffledCopies(benchmark::State& state) {
  static const Fixture f;
  const companion::Automaton automaton(f.words);
  const companion::SearchSettings settings{kSkips, static_cast<std::size_t>(state.range(0)),
                                           nullptr};
  const std::vector<std::uint64_t> found =
      companion::countHits(automaton, f.symbols, f.words.size(), settings);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        companion::shuffledCounts(automaton, f.symbols, found, {0, kCopies}, 1, settings));
  }
  state.counters["copies/s"] = benchmark::Counter(
      static_cast<double>(kCopies) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

BENCHMARK(ShuffledCopies)->Arg(1)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
