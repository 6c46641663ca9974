#pragma once
// The scalar walk of a skip's series a grid row at a time: row r is the letters r*skip to
// r*skip+skip-1, one of every series, so the series' states sit side by side in a row of states
// as their letters do in the text, each state one independent chain of table look-ups.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "companion/automaton.h"

namespace companion::series_walk {

template <typename OnMatch>
void reportMatches(const Automaton& automaton, std::uint32_t state, std::size_t index,
                   OnMatch& onMatch) {
  for (const Match* m = automaton.matchesBegin(state); m != automaton.matchesEnd(state); ++m)
    onMatch(*m, index);
}

// Columns [first, end) of the row whose first letter is `row` (index `rowStart`).
template <typename Cell, typename OnMatch>
void scalarColumns(const Automaton& automaton, const Cell* table, const std::uint8_t* row,
                   std::size_t rowStart, std::uint32_t* states, std::size_t first,
                   std::size_t end, OnMatch& onMatch) {
  constexpr Cell kFlag = Automaton::kMatchFlag<Cell>;
  for (std::size_t c = first; c < end; ++c) {
    std::uint32_t s = table[std::size_t{states[c]} * kSymbols + row[c]];
    if (s & kFlag) [[unlikely]] {
      s &= ~std::uint32_t{kFlag};
      reportMatches(automaton, s, rowStart + c, onMatch);
    }
    states[c] = s;
  }
}

// The rows from the one whose first letter is `from` on.
template <typename Cell, typename OnMatch>
void scalarRows(const Automaton& automaton, const Cell* table,
                std::span<const std::uint8_t> symbols, std::size_t from, std::size_t skip,
                std::uint32_t* states, OnMatch& onMatch) {
  const std::size_t n = symbols.size();
  for (std::size_t start = from; start < n; start += skip) {
    scalarColumns(automaton, table, symbols.data() + start, start, states, 0,
                  std::min(skip, n - start), onMatch);
  }
}

}  // namespace companion::series_walk
