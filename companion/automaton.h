#pragma once
// A multi-pattern automaton over the alphabet: every word and its reverse at once, so one pass
// over a series finds every word in both directions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace companion {

// Letters as symbols 0..20; every other character is one more symbol that no word holds.
inline constexpr int kOtherSymbol = 21;
inline constexpr int kSymbols = 22;

std::vector<std::uint8_t> toSymbols(std::string_view text);

enum class Direction : std::uint8_t { Forward, Backward };

// A word read in one direction ends at the current letter.
struct Match {
  std::uint32_t word;
  Direction direction;
};

class Automaton {
 public:
  explicit Automaton(const std::vector<std::string>& words);

  // A state is its row's offset in the table; the flag bit marks states where matches end.
  using State = std::uint32_t;
  static constexpr State kMatchFlag = 0x8000'0000u;

  State start() const { return 0; }
  // The next state, with the flag when matches end there.
  State step(State from, std::uint8_t symbol) const { return table_[from + symbol]; }
  static State withoutFlag(State s) { return s & ~kMatchFlag; }
  // The matches ending in flagged state `s` (flag removed).
  const Match* matchesBegin(State s) const { return &matches_[matchStart_[s / kSymbols]]; }
  const Match* matchesEnd(State s) const { return &matches_[matchStart_[s / kSymbols + 1]]; }

  std::size_t wordLength(std::uint32_t word) const { return lengths_[word]; }
  std::size_t states() const { return matchStart_.size() - 1; }

 private:
  std::vector<State> table_;               // kSymbols cells a state
  std::vector<std::uint32_t> matchStart_;  // a state's first match; one more cell at the end
  std::vector<Match> matches_;
  std::vector<std::size_t> lengths_;
};

}  // namespace companion
