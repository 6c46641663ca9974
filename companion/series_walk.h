#pragma once
// One skip's pass of the automaton over the text, a grid row at a time (walk_rows.h): wide rows
// eight series a vector gather where the processor has AVX2 (walk_vector.h), narrow rows cut
// into blocks (walk_blocks.h), the rest on the scalar row walk. Every walk gives the same
// matches; only the order in which they are handed over differs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "companion/automaton.h"
#include "companion/walk_blocks.h"
#include "companion/walk_rows.h"
#include "companion/walk_vector.h"

namespace companion {

// Whether this host takes the vector walk (an x86 processor with AVX2, its state saved by the
// system).
bool vectorWalkAvailable();

namespace series_walk {

// The rows at least this wide take the vector walk: narrower ones leave too few independent
// gathers in flight to pay for one.
inline constexpr std::size_t kNarrowestVectorRow = 40;
// Rows narrower than this are walked in blocks.
inline constexpr std::size_t kNarrowestBlocklessRow = 16;

}  // namespace series_walk

// Every match of one skip's series: `onMatch(match, index)`, `index` the text's index of the
// match's last letter in series order. `states` is the walk's own room (one state a series).
// `vector` false keeps to the scalar walk (what the vector walk is checked and measured
// against).
template <typename OnMatch>
void walkSkip(const Automaton& automaton, std::span<const std::uint8_t> symbols,
              std::size_t skip, std::vector<std::uint32_t>& states, bool vector,
              OnMatch&& onMatch) {
  states.assign(skip, 0);
  automaton.withTable([&](const auto* table) {
    series_walk::BlockPlan plan;
#ifdef COMPANION_AVX2_WALK
    if (vector && vectorWalkAvailable() && automaton.gatherable()) {
      if (skip >= series_walk::kNarrowestVectorRow) {
        series_walk::vectorRows(automaton, table, symbols, skip, states.data(), onMatch);
        return;
      }
      if (skip < series_walk::kBlockLoad &&
          series_walk::planBlocks(automaton, symbols.size(), skip,
                                  series_walk::vectorBlockShape(skip), plan)) {
        series_walk::vectorBlocks(automaton, table, symbols, plan, states, onMatch);
        return;
      }
    }
#else
    static_cast<void>(vector);
#endif
    if (skip < series_walk::kNarrowestBlocklessRow &&
        series_walk::planBlocks(automaton, symbols.size(), skip, series_walk::kScalarBlocks,
                                plan)) {
      series_walk::scalarBlocks(automaton, table, symbols, plan, states, onMatch);
      return;
    }
    series_walk::scalarRows(automaton, table, symbols, 0, skip, states.data(), onMatch);
  });
}

}  // namespace companion
