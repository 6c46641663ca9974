#pragma once
// The walk of a skip whose rows are narrow, with too few series to keep many look-ups in flight:
// the rows are cut into blocks, every series of every block followed at once, each a lane. A
// block after the first starts the longest word's length less one rows early from the start
// state and reports nothing there: by its own first row its states are the series' own (a
// state is the longest beginning of a word among its last letters). The rows after the last
// block, the last partial row among them, go on from the last block's states.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "companion/automaton.h"
#include "companion/walk_rows.h"

namespace companion::series_walk {

struct BlockPlan {
  std::size_t skip = 0;
  std::size_t blocks = 0;
  std::size_t blockRows = 0;
  std::size_t warmUp = 0;
  std::size_t steps = 0;  // rows each block walks, its warm-up included
  std::size_t rest = 0;   // the first letter after the blocks
  // The first letter of block `b`.
  std::size_t first(std::size_t b) const { return b * blockRows * skip; }
  // Whether a match of block `b` at step `t` is the series' own: past the warm-up, and always
  // in the first block.
  bool reported(std::size_t b, std::size_t t) const { return t >= warmUp || b == 0; }
};

// The shape a walk wants of its blocks.
struct BlockShape {
  std::size_t fewestLanes = 1;  // lanes (blocks times the skip) in flight at least
  std::size_t blockGroup = 1;   // blocks in whole groups of this many
  std::size_t stepGroup = 1;    // steps in whole groups of this many
  std::size_t tailRows = 0;     // rows left after the blocks at least
};

// A block shorter than this many rows (past its warm-up) is not worth its warm-up.
inline constexpr std::size_t kShortestBlock = 64;

// False when the text is too short for blocks to pay.
inline bool planBlocks(const Automaton& automaton, std::size_t n, std::size_t skip,
                       const BlockShape& shape, BlockPlan& plan) {
  const std::size_t rows = n / skip;
  const std::size_t warmUp = std::max<std::size_t>(automaton.longestWord(), 1) - 1;
  const std::size_t blocks = ((shape.fewestLanes + skip - 1) / skip + shape.blockGroup - 1) /
                             shape.blockGroup * shape.blockGroup;
  if (rows < shape.tailRows + warmUp + blocks * (kShortestBlock + shape.stepGroup)) return false;
  plan.skip = skip;
  plan.blocks = blocks;
  plan.warmUp = warmUp;
  plan.steps = (rows - shape.tailRows - warmUp) / blocks + warmUp;
  plan.steps -= plan.steps % shape.stepGroup;
  plan.blockRows = plan.steps - warmUp;
  plan.rest = (blocks * plan.blockRows + warmUp) * skip;
  return true;
}

// The scalar walk of the blocks, lane j the series j % skip of block j / skip.
inline constexpr BlockShape kScalarBlocks{.fewestLanes = 24};

template <typename Cell, typename OnMatch>
void scalarBlocks(const Automaton& automaton, const Cell* table,
                  std::span<const std::uint8_t> symbols, const BlockPlan& plan,
                  std::vector<std::uint32_t>& states, OnMatch& onMatch) {
  constexpr Cell kFlag = Automaton::kMatchFlag<Cell>;
  const std::size_t skip = plan.skip;
  const std::size_t lanes = plan.blocks * skip;
  std::vector<std::size_t> place(lanes);  // each lane's first letter
  for (std::size_t j = 0; j < lanes; ++j) place[j] = plan.first(j / skip) + j % skip;
  states.assign(lanes, 0);
  std::uint32_t* const state = states.data();
  for (std::size_t t = 0; t < plan.steps; ++t) {
    const std::uint8_t* const row = symbols.data() + t * skip;
    for (std::size_t j = 0; j < lanes; ++j) {
      std::uint32_t s = table[std::size_t{state[j]} * kSymbols + row[place[j]]];
      if (s & kFlag) [[unlikely]] {
        s &= ~std::uint32_t{kFlag};
        if (plan.reported(j / skip, t))
          reportMatches(automaton, s, place[j] + t * skip, onMatch);
      }
      state[j] = s;
    }
  }
  states.erase(states.begin(), states.end() - static_cast<std::ptrdiff_t>(skip));
  scalarRows(automaton, table, symbols, plan.rest, skip, states.data(), onMatch);
}

}  // namespace companion::series_walk
