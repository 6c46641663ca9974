#pragma once
// The word search: for every skip of a range, one pass of the automaton over the text that
// follows all of that skip's series at once, the skips shared out among threads (pass_runner.h).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "companion/automaton.h"
#include "companion/options.h"
#include "companion/pass_runner.h"

namespace companion {

// One word found: `first` is the 0-based index, in the searched text, of the match's first
// letter in series order (the last letter of a backward word).
struct Hit {
  std::size_t first;
  std::uint32_t word;
  Direction direction;
};

// A hit's letters as 0-based indexes of the searched text, in the word's reading order.
std::vector<std::size_t> hitIndexes(const Hit& hit, std::size_t wordLength, std::size_t skip);

struct SearchSettings {
  SkipRange skips;
  std::size_t threads = 1;
  std::atomic<std::size_t>* skipsDone = nullptr;  // counted up as skips finish, when given
  const PassRunner* passes = &threadedPasses();
  bool vectorWalk = true;  // false: the scalar walk only (series_walk.h)
};

// Receives one skip's hits, ordered by series, then by their first index in series order, then
// word and direction.
using SkipHits = std::function<void(std::size_t skip, const std::vector<Hit>& hits)>;

// Every hit of every skip, handed to `deliver` skip by skip in increasing order, one call at a
// time, as soon as a skip and all before it are searched; a skip's hits are let go once handed
// over, so memory holds only the skips in flight.
void findHits(const Automaton& automaton, std::span<const std::uint8_t> symbols,
              const SearchSettings& settings, const SkipHits& deliver);
// The number of hits of every word, both directions together.
std::vector<std::uint64_t> countHits(const Automaton& automaton,
                                     std::span<const std::uint8_t> symbols, std::size_t words,
                                     const SearchSettings& settings);

}  // namespace companion
