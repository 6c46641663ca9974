#pragma once
// How surprising a word's hits are: the number expected by chance in a text of the same length
// and letter frequencies, and the counts in shuffled copies of the text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "companion/automaton.h"
#include "companion/search.h"

namespace companion {

// The letter frequencies of a searched text.
struct LetterFrequencies {
  std::array<std::uint64_t, kSymbols> count{};
  std::size_t length = 0;
};
LetterFrequencies frequenciesOf(std::span<const std::uint8_t> symbols);

// The expected number of hits of `word` over every skip of `skips`, both directions: for each
// skip, the starting places where the word fits, times the chance of its letters.
double expectedHits(const std::string& word, const LetterFrequencies& text, const SkipRange& skips);

// The shuffled copies numbered `first` up to (not including) `end` of a run of `total`.
struct CopyRange {
  std::size_t first = 0;
  std::size_t end = 0;
};

// Counts over a range of copies; the counts of disjoint ranges add up to those of their union.
struct ShuffleCounts {
  std::vector<std::uint64_t> hits;     // hits over all the copies counted, per word
  std::vector<std::uint64_t> atLeast;  // copies with at least the text's own count, per word
  void add(const ShuffleCounts& other);
};

// Counts every word in the shuffled copies of `symbols` that `copies` names, each copy in the
// order `shuffleCopy` gives it for `seed`. The copies are shared among the threads, each copy's
// skips counted by one thread (by several only when there are fewer copies than threads), so
// short passes cost no more on many threads than on one.
ShuffleCounts shuffledCounts(const Automaton& automaton, std::span<const std::uint8_t> symbols,
                             const std::vector<std::uint64_t>& found, CopyRange copies,
                             std::uint64_t seed, const SearchSettings& settings);

// The mean count per copy of `hits` over `copies` copies.
double meanPerCopy(std::uint64_t hits, std::size_t copies);

}  // namespace companion
