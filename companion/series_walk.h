#pragma once
// One skip's pass of the automaton over the text, a grid row at a time: row r is the letters
// r*skip to r*skip+skip-1, one of every series, so the series' states sit side by side in a
// row of states as their letters do in the text. Where the host has AVX2 a row is walked eight
// series a load (the next states gathered from the table); what is left of a row, a row
// shorter than a vector and a host without AVX2 take the scalar walk. Both give the same
// matches; only the order in which they are handed over differs (within a row).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "companion/automaton.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define COMPANION_AVX2_WALK 1
#endif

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

template <typename Cell, typename OnMatch>
void scalarRows(const Automaton& automaton, const Cell* table,
                std::span<const std::uint8_t> symbols, std::size_t skip, std::uint32_t* states,
                OnMatch& onMatch) {
  const std::size_t n = symbols.size();
  for (std::size_t start = 0; start < n; start += skip) {
    scalarColumns(automaton, table, symbols.data() + start, start, states, 0,
                  std::min(skip, n - start), onMatch);
  }
}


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

#ifdef COMPANION_AVX2_WALK
inline constexpr std::size_t kLanes = 8;

// One step of eight series: their states replaced by the next states on `letters` (the next
// states gathered from the table, a narrow table's cells read as the low halves of four-byte
// reads, which the table's cell of padding keeps inside it); returns the lanes whose new
// states end matches, as bits.
template <typename Cell>
__attribute__((target("avx2"))) inline unsigned stepLanes(const Cell* table, __m256i letters,
                                                          std::uint32_t* states) {
  constexpr Cell kFlag = Automaton::kMatchFlag<Cell>;
  constexpr int kFlagToSign = 8 * (4 - static_cast<int>(sizeof(Cell)));
  auto* lanes = reinterpret_cast<__m256i*>(states);
  const __m256i cell = _mm256_add_epi32(
      _mm256_mullo_epi32(_mm256_loadu_si256(lanes), _mm256_set1_epi32(kSymbols)), letters);
  const __m256i next =
      _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), cell, sizeof(Cell));
  _mm256_storeu_si256(lanes, _mm256_and_si256(next, _mm256_set1_epi32(kFlag - 1)));
  return static_cast<unsigned>(
      _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_slli_epi32(next, kFlagToSign))));
}

// Wide rows: eight adjacent series a step, their letters widened from eight adjacent bytes.
template <typename Cell, typename OnMatch>
__attribute__((target("avx2"))) void vectorRows(const Automaton& automaton, const Cell* table,
                                                std::span<const std::uint8_t> symbols,
                                                std::size_t skip, std::uint32_t* states,
                                                OnMatch& onMatch) {
  const std::size_t n = symbols.size();
  const std::size_t vectorEnd = skip - skip % kLanes;
  std::size_t start = 0;
  for (; start + skip <= n; start += skip) {
    const std::uint8_t* row = symbols.data() + start;
    for (std::size_t c = 0; c < vectorEnd; c += kLanes) {
      const __m256i letters =
          _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c)));
      for (unsigned m = stepLanes(table, letters, states + c); m != 0; m &= m - 1) {
        const auto lane = static_cast<std::size_t>(__builtin_ctz(m));
        reportMatches(automaton, states[c + lane], start + c + lane, onMatch);
      }
    }
    scalarColumns(automaton, table, row, start, states, vectorEnd, skip, onMatch);
  }
  if (start < n)
    scalarColumns(automaton, table, symbols.data() + start, start, states, 0, n - start, onMatch);
}

#endif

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
#ifdef COMPANION_AVX2_WALK
    if (vector && skip >= series_walk::kNarrowestVectorRow && vectorWalkAvailable() &&
        automaton.gatherable()) {
      series_walk::vectorRows(automaton, table, symbols, skip, states.data(), onMatch);
      return;
    }
#else
    static_cast<void>(vector);
#endif
    series_walk::BlockPlan plan;
    if (skip < series_walk::kNarrowestBlocklessRow &&
        series_walk::planBlocks(automaton, symbols.size(), skip, plan)) {
      series_walk::scalarBlocks(automaton, table, symbols, plan, states, onMatch);
      return;
    }
    series_walk::scalarRows(automaton, table, symbols, skip, states.data(), onMatch);
  });
}

}  // namespace companion
