#pragma once
// The vector walk of wide rows on x86 processors with AVX2: eight adjacent series a step, the
// automaton's state in each lane. The functions are compiled for AVX2 whatever the build's
// target; they may run only where `vectorWalkAvailable()` (series_walk.h) says so.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "companion/automaton.h"
#include "companion/walk_rows.h"

#define COMPANION_AVX2_WALK 1

namespace companion::series_walk {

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

}  // namespace companion::series_walk

#endif
