#include "companion/significance.h"

#include <algorithm>
#include <random>

namespace companion {

LetterFrequencies frequenciesOf(const std::vector<std::uint8_t>& symbols) {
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
    if (span > 0 && skip > (n - 1) / span) break;  // the word no longer fits at any place
    places += static_cast<double>(n - span * skip);
  }
  return kDirections * places * chance;
}

ShuffleCounts shuffledCounts(const Automaton& automaton, std::vector<std::uint8_t> symbols,
                             const std::vector<std::uint64_t>& found, std::size_t copies,
                             std::uint64_t seed, const SearchSettings& settings) {
  ShuffleCounts result;
  result.mean.assign(found.size(), 0);
  result.atLeast.assign(found.size(), 0);
  std::mt19937_64 random(seed);
  for (std::size_t copy = 0; copy < copies; ++copy) {
    std::shuffle(symbols.begin(), symbols.end(), random);
    const std::vector<std::uint64_t> counts = countHits(automaton, symbols, found.size(), settings);
    for (std::size_t w = 0; w < found.size(); ++w) {
      result.mean[w] += static_cast<double>(counts[w]);
      if (counts[w] >= found[w]) ++result.atLeast[w];
    }
  }
  for (double& m : result.mean) m /= static_cast<double>(copies);
  return result;
}

}  // namespace companion
