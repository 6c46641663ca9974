// The word search of a book-sized text: 1,000,000 letters, skips 2 to 1000, both directions,
// 1000 words, with one automaton pass per skip; against a pass that only reads the same series'
// letters. Counters: letters scanned per second per thread, and the peak resident set size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "companion/automaton.h"
#include "companion/search.h"
#include "readout/core/alphabet.h"

namespace {

constexpr std::size_t kLetters = 1'000'000;
constexpr std::size_t kWords = 1000;
constexpr companion::SkipRange kSkips{2, 1000};
constexpr double kLettersScanned =
    static_cast<double>(kLetters) * static_cast<double>(kSkips.last - kSkips.first + 1);

// Rough letter weights of English text folded into the alphabet (J in I, U and W in V).
constexpr int kWeights[] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 8, 40,
                            24, 67, 75, 19, 1,   60, 63, 91, 55, 20};

std::string randomLetters(std::mt19937& random, std::size_t n) {
  std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
  std::string text(n, ' ');
  for (char& c : text) c = readout::CipherAlphabet[static_cast<std::size_t>(pick(random))];
  return text;
}

struct Fixture {
  std::vector<std::uint8_t> symbols;
  std::vector<std::string> words;
  Fixture() {
    std::mt19937 random(2024);
    symbols = companion::toSymbols(randomLetters(random, kLetters));
    std::uniform_int_distribution<std::size_t> length(5, 8);
    for (std::size_t w = 0; w < kWords; ++w) words.push_back(randomLetters(random, length(random)));
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

void report(benchmark::State& state, std::size_t threads) {
  state.counters["letters/s/thread"] = benchmark::Counter(
      kLettersScanned * static_cast<double>(state.iterations()) / static_cast<double>(threads),
      benchmark::Counter::kIsRate);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void FindHits(benchmark::State& state) {
  const Fixture& f = fixture();
  const auto threads = static_cast<std::size_t>(state.range(0));
  const companion::Automaton automaton(f.words);
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    companion::findHits(
        automaton, f.symbols, {kSkips, threads, nullptr},
        [&](std::size_t, const std::vector<companion::Hit>& found) { hits += found.size(); });
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["states"] = static_cast<double>(automaton.states());
  report(state, threads);
}

void ReadSeriesOnly(benchmark::State& state) {
  const Fixture& f = fixture();
  const auto threads = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(companion::readSeries(f.symbols, {kSkips, threads, nullptr}));
  }
  report(state, threads);
}

BENCHMARK(FindHits)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadSeriesOnly)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
