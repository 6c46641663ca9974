#pragma once
// A multi-pattern automaton over the alphabet: every word and its reverse at once, so one pass
// over a series finds every word in both directions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace companion {

// Letters as symbols 0..20; every other character is one more symbol that no word holds.
inline constexpr int kOtherSymbol = 21;
inline constexpr int kSymbols = 22;

std::vector<std::uint8_t> toSymbols(std::string_view text);
// Turns `text` into its symbols where it stands, so a text's symbols cost no more room than its
// letters: the symbols are `text`'s bytes afterwards.
std::span<const std::uint8_t> toSymbolsInPlace(std::string& text);

enum class Direction : std::uint8_t { Forward, Backward };

// A word read in one direction ends at the current letter.
struct Match {
  std::uint32_t word;
  Direction direction;
};

class Automaton {
 public:
  explicit Automaton(const std::vector<std::string>& words);

  // The moves: a row of kSymbols cells a state (state 0 the start), each cell the next state's
  // number with the top bit set when matches end there. Held in 16-bit cells when every state's
  // number fits, which keeps twice as much of the table in the cache; `visit` gets the table's
  // first cell, of whichever width. A narrow table ends in one cell more than the moves, so a
  // four-byte read of its last cell stays inside it.
  template <typename Visit>
  decltype(auto) withTable(Visit&& visit) const {
    if (!narrow_.empty()) return visit(narrow_.data());
    return visit(wide_.data());
  }
  template <typename Cell>
  static constexpr Cell kMatchFlag = static_cast<Cell>(Cell{1} << (8 * sizeof(Cell) - 1));
  bool narrow() const { return !narrow_.empty(); }
  // Whether every cell's number fits a 32-bit lane of a vector gather.
  bool gatherable() const { return states() * kSymbols <= kLargestGatherCell; }

  // The matches ending in state `state`.
  const Match* matchesBegin(std::uint32_t state) const { return &matches_[matchStart_[state]]; }
  const Match* matchesEnd(std::uint32_t state) const { return &matches_[matchStart_[state + 1]]; }

  std::size_t wordLength(std::uint32_t word) const { return lengths_[word]; }
  // The letters of the longest word (0 without words): how far back a state looks.
  std::size_t longestWord() const { return longest_; }
  std::size_t states() const { return matchStart_.size() - 1; }

 private:
  static constexpr std::size_t kLargestGatherCell = 0x7FFFFFFF;
  std::vector<std::uint16_t> narrow_;  // one of the two holds the moves
  std::vector<std::uint32_t> wide_;
  std::vector<std::uint32_t> matchStart_;  // a state's first match; one more cell at the end
  std::vector<Match> matches_;
  std::vector<std::size_t> lengths_;
  std::size_t longest_ = 0;
};

}  // namespace companion
