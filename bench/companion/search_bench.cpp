// The word search of a book-sized text: 1,000,000 letters, both directions, one automaton pass
// per skip, for 1, 10, 100 and 1000 words over skips 2-10 and 2-5000, on one thread and on every
// core, with the vector walk and with the scalar walk in the same run; against a pass that only
// reads the same series' letters. Counters: letters visited per second per thread at work, and
// the peak resident set size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "companion/automaton.h"
#include "companion/pass_runner.h"
#include "companion/search.h"
#include "readout/core/alphabet.h"

namespace {

constexpr std::size_t kLetters = 1'000'000;
constexpr std::size_t kMostWords = 1000;
constexpr std::size_t kFirstSkip = 2;
const int kAllCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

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
    for (std::size_t w = 0; w < kMostWords; ++w)
      words.push_back(randomLetters(random, length(random)));
  }
};

const Fixture& fixture() {
  static const Fixture f;
  return f;
}

// Every series of every skip of `skips` visits each letter once.
double lettersVisited(const companion::SkipRange& skips) {
  return static_cast<double>(kLetters) * static_cast<double>(skips.last - skips.first + 1);
}

// Per thread at work: a search starts no more threads than skips.
void report(benchmark::State& state, const companion::SkipRange& skips, std::size_t threads) {
  const std::size_t working = std::min(threads, skips.last - skips.first + 1);
  state.counters["letters/s/thread"] = benchmark::Counter(
      lettersVisited(skips) * static_cast<double>(state.iterations()) /
          static_cast<double>(working),
      benchmark::Counter::kIsRate);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Arguments: words, the last skip, threads, 1 for the vector walk (0: the scalar walk).
void FindHits(benchmark::State& state) {
  const Fixture& f = fixture();
  const std::vector<std::string> words(f.words.begin(), f.words.begin() + state.range(0));
  const companion::SkipRange skips{kFirstSkip, static_cast<std::size_t>(state.range(1))};
  const auto threads = static_cast<std::size_t>(state.range(2));
  companion::SearchSettings settings{skips, threads, nullptr};
  settings.vectorWalk = state.range(3) != 0;
  const companion::Automaton automaton(words);
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    companion::findHits(
        automaton, f.symbols, settings,
        [&](std::size_t, const std::vector<companion::Hit>& found) { hits += found.size(); });
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["states"] = static_cast<double>(automaton.states());
  report(state, skips, threads);
}

// A pass that only reads the letters the search reads, series by series, shared out among the
// workers as the search shares its skips.
std::uint64_t readSeries(std::span<const std::uint8_t> symbols, companion::SkipRange skips,
                         std::size_t threads) {
  const std::size_t count = skips.last - skips.first + 1;
  const std::size_t workers = std::clamp<std::size_t>(threads, 1, count);
  std::vector<std::uint64_t> sums(workers);
  companion::threadedPasses().runPasses(count, workers, [&](std::size_t k, std::size_t worker) {
    const std::size_t skip = skips.first + k;
    std::uint64_t sum = 0;
    for (std::size_t series = 0; series < skip; ++series)
      for (std::size_t i = series; i < symbols.size(); i += skip) sum += symbols[i];
    sums[worker] += sum;
  });
  std::uint64_t total = 0;
  for (const std::uint64_t s : sums) total += s;
  return total;
}

void ReadSeriesOnly(benchmark::State& state) {
  const Fixture& f = fixture();
  const companion::SkipRange skips{kFirstSkip, static_cast<std::size_t>(state.range(0))};
  const auto threads = static_cast<std::size_t>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(readSeries(f.symbols, skips, threads));
  }
  report(state, skips, threads);
}

BENCHMARK(FindHits)
    ->ArgNames({"words", "last_skip", "threads", "vector"})
    ->ArgsProduct({{1, 10, 100, 1000}, {10, 5000}, {1, kAllCores}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ReadSeriesOnly)
    ->ArgNames({"last_skip", "threads"})
    ->ArgsProduct({{10, 5000}, {1, kAllCores}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
