/*
 * Weighs a word's hits against chance in two ways. One multiplies the chance of its letters by the
 * places where it fits; the other shuffles the text, recounts with countHits and compares each
 * copy with the hits already found, so the real search must come first.
 */
#include "companion/significance.h"

#include <algorithm>

#include "companion/shuffle_stream.h"

namespace companion {

LetterFrequencies frequenciesOf(std::span<const std::uint8_t> symbols) {
  LetterFrequencies f;
  for (const std::uint8_t s : symbols) ++f.count[s];
  f.length = symbols.size();
  return f;
}

double expectedHits(const std::string& word, const LetterFrequencies& text,
                    const SkipRange& skips) {
  const std::size_t n = text.length;
  if (n == 0 || word.empty()) return 0;
  double chance = 1;
  for (const std::uint8_t s : toSymbols(word))
    chance *= static_cast<double>(text.count[s]) / static_cast<double>(n);
  constexpr double kDirections = 2;
  const std::size_t span = word.size() - 1;  // letters after the first
  double places = 0;
  for (std::size_t skip = skips.first; skip <= skips.last; ++skip) {
    // With 10 letters and a 3-letter word, span is 2 and the last fitting skip is 9 / 2 = 4, which
    // has 10 - 8 = 2 places. Going on would wrap the unsigned subtraction below.
    if (span > 0 && skip > (n - 1) / span) break;  // the word no longer fits at any place
    places += static_cast<double>(n - span * skip);
  }
  return kDirections * places * chance;
}

void ShuffleCounts::add(const ShuffleCounts& other) {
  for (std::size_t w = 0; w < hits.size(); ++w) {
    hits[w] += other.hits[w];
    atLeast[w] += other.atLeast[w];
  }
}

ShuffleCounts shuffledCounts(const Automaton& automaton, std::span<const std::uint8_t> symbols,
                             const std::vector<std::uint64_t>& found, CopyRange copies,
                             std::uint64_t seed, const SearchSettings& settings) {
  const std::size_t words = found.size();
  const ShuffleCounts none{std::vector<std::uint64_t>(words), std::vector<std::uint64_t>(words)};
  const std::size_t count = copies.end - copies.first;
  if (count == 0) return none;
  const std::size_t threads = std::max<std::size_t>(settings.threads, 1);
  const std::size_t workers = std::min(threads, count);
  SearchSettings perCopy = settings;
  // 8 threads and 3 copies give 3 workers with 8 / 3 = 2 threads each; with 8 copies or more, each
  // gets 1.
  perCopy.threads = threads / workers;  // the threads left over go to each copy's skips

  std::vector<ShuffleCounts> counted(workers, none);
  std::vector<std::vector<std::uint8_t>> copy(workers);
  settings.passes->runPasses(count, workers, [&](std::size_t k, std::size_t worker) {
    // Each copy starts from the text's own order, not the worker's last shuffle, so its result
    // does not depend on which worker takes it.
    copy[worker].assign(symbols.begin(), symbols.end());
    shuffleCopy(copy[worker], seed, copies.first + k);
    const std::vector<std::uint64_t> counts = countHits(automaton, copy[worker], words, perCopy);
    ShuffleCounts& mine = counted[worker];
    for (std::size_t w = 0; w < words; ++w) {
      mine.hits[w] += counts[w];
      // A tie counts too, so a word never found scores in every copy.
      if (counts[w] >= found[w]) ++mine.atLeast[w];
    }
  });

  ShuffleCounts total = none;
  for (const ShuffleCounts& c : counted) total.add(c);
  return total;
}

double meanPerCopy(std::uint64_t hits, std::size_t copies) {
  return copies == 0 ? 0 : static_cast<double>(hits) / static_cast<double>(copies);
}

}  // namespace companion
