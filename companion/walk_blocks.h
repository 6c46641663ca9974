#pragma once
// The walk of a skip whose rows are narrow, with too few series to keep many look-ups in flight.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "companion/automaton.h"
#include "companion/walk_rows.h"

namespace companion::series_walk {

// Narrow rows leave few series to follow side by side, so the rows are cut into blocks, every
// series of every block followed at once, each a lane. A block after the first starts the
// longest word's length less one rows early from the start state and reports nothing there: by
// its own first row its states are the series' own (a state is the longest beginning of a word
// among its last letters). The rows after the last block, the last partial row among them, go
// on from the last block's states.
struct BlockPlan {
  std::size_t skip = 0;
  std::size_t blockRows = 0;
  std::size_t warmUp = 0;
  std::size_t steps = 0;          // rows each block walks, its warm-up included
  std::vector<std::size_t> place;  // each lane's first letter
  std::size_t rest = 0;            // the first letter after the blocks
};

// The block walk wants at least this many lanes in flight.
inline constexpr std::size_t kFewestBlockLanes = 24;
// A block shorter than this many rows (past its warm-up) is not worth its warm-up.
inline constexpr std::size_t kShortestBlock = 64;

// False when the text is too short for blocks to pay.
inline bool planBlocks(const Automaton& automaton, std::size_t n, std::size_t skip,
                       BlockPlan& plan) {
  const std::size_t rows = n / skip;
  const std::size_t warmUp = std::max<std::size_t>(automaton.longestWord(), 1) - 1;
  const std::size_t blocks = (kFewestBlockLanes + skip - 1) / skip;
  if (rows < warmUp + blocks * kShortestBlock) return false;
  plan.skip = skip;
  plan.warmUp = warmUp;
  plan.blockRows = (rows - warmUp) / blocks;
  plan.steps = plan.blockRows + warmUp;
  plan.place.resize(blocks * skip);
  for (std::size_t j = 0; j < plan.place.size(); ++j)
    plan.place[j] = j / skip * plan.blockRows * skip + j % skip;
  plan.rest = (blocks * plan.blockRows + warmUp) * skip;
  return true;
}

// A lane's match at step `t` is the series' own past the warm-up, and always in the first block.
inline bool reported(const BlockPlan& plan, std::size_t lane, std::size_t t) {
  return t >= plan.warmUp || lane < plan.skip;
}

template <typename Cell, typename OnMatch>
void finishBlocks(const Automaton& automaton, const Cell* table,
                  std::span<const std::uint8_t> symbols, const BlockPlan& plan,
                  std::vector<std::uint32_t>& states, OnMatch& onMatch) {
  std::copy(states.end() - static_cast<std::ptrdiff_t>(plan.skip), states.end(), states.begin());
  const std::size_t n = symbols.size();
  for (std::size_t start = plan.rest; start < n; start += plan.skip) {
    scalarColumns(automaton, table, symbols.data() + start, start, states.data(), 0,
                  std::min(plan.skip, n - start), onMatch);
  }
}

template <typename Cell, typename OnMatch>
void scalarBlocks(const Automaton& automaton, const Cell* table,
                  std::span<const std::uint8_t> symbols, const BlockPlan& plan,
                  std::vector<std::uint32_t>& states, OnMatch& onMatch) {
  constexpr Cell kFlag = Automaton::kMatchFlag<Cell>;
  const std::size_t lanes = plan.place.size();
  states.assign(lanes, 0);
  std::uint32_t* const state = states.data();
  const std::size_t* const place = plan.place.data();
  for (std::size_t t = 0; t < plan.steps; ++t) {
    const std::uint8_t* const row = symbols.data() + t * plan.skip;
    for (std::size_t j = 0; j < lanes; ++j) {
      std::uint32_t s = table[std::size_t{state[j]} * kSymbols + row[place[j]]];
      if (s & kFlag) [[unlikely]] {
        s &= ~std::uint32_t{kFlag};
        if (reported(plan, j, t)) reportMatches(automaton, s, place[j] + t * plan.skip, onMatch);
      }
      state[j] = s;
    }
  }
  finishBlocks(automaton, table, symbols, plan, states, onMatch);
}

}  // namespace companion::series_walk
