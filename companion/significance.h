#pragma once
// How surprising a word's hits are: the number expected by chance in a text of the same length
// and letter frequencies, and the counts in shuffled copies of the text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "companion/search.h"

namespace companion {

// The letter frequencies of a searched text.
struct LetterFrequencies {
  std::array<std::uint64_t, kSymbols> count{};
  std::size_t length = 0;
};
LetterFrequencies frequenciesOf(const std::vector<std::uint8_t>& symbols);

// The expected number of hits of `word` over every skip of `skips`, both directions: for each
// skip, the starting places where the word fits, times the chance of its letters.
double expectedHits(const std::string& word, const LetterFrequencies& text, const SkipRange& skips);

struct ShuffleCounts {
  std::vector<double> mean;            // hits per shuffled copy, per word
  std::vector<std::uint64_t> atLeast;  // copies with at least the text's own count
};

// Counts every word in `copies` shuffled copies of `symbols` (one generator seeded with `seed`,
// so a run is repeatable).
ShuffleCounts shuffledCounts(const Automaton& automaton, std::vector<std::uint8_t> symbols,
                             const std::vector<std::uint64_t>& found, std::size_t copies,
                             std::uint64_t seed, const SearchSettings& settings);

}  // namespace companion
