#pragma once
// The vector walk of wide rows on x86 processors with AVX2: eight adjacent series a step, the
// automaton's state in each lane. The functions are compiled for AVX2 whatever the build's
// target; they may run only where `vectorWalkAvailable()` (series_walk.h) says so.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "companion/automaton.h"
#include "companion/walk_blocks.h"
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

// Narrow rows in blocks (walk_blocks.h), eight blocks a vector: each block's next 16 letters
// are loaded at once and the eight blocks' loads turned about, so that each vector holds one
// series' letter at one step of eight blocks. States are held group of eight blocks by group,
// series by series, block by block.
inline constexpr std::size_t kBlockLoad = 16;

// The blocks' shape for a skip below kBlockLoad: whole loads of whole rows, and one row after
// the blocks, which keeps the last load inside the text (a load's bytes past its whole rows
// are fewer than a row).
inline BlockShape vectorBlockShape(std::size_t skip) {
  return {.fewestLanes = 128, .blockGroup = kLanes, .stepGroup = kBlockLoad / skip, .tailRows = 1};
}

// Turns eight rows of 16 bytes about: byte i of `out` + 8 * k is byte k of row i.
__attribute__((target("avx2"))) inline void turnAbout(const __m128i (&row)[kLanes],
                                                       std::uint8_t* out) {
  __m128i pairs[kLanes];
  for (std::size_t r = 0; r < kLanes; r += 2) {
    pairs[r] = _mm_unpacklo_epi8(row[r], row[r + 1]);
    pairs[r + 1] = _mm_unpackhi_epi8(row[r], row[r + 1]);
  }
  __m128i quads[kLanes];
  for (std::size_t q = 0; q < kLanes; q += 4) {
    quads[q] = _mm_unpacklo_epi16(pairs[q], pairs[q + 2]);
    quads[q + 1] = _mm_unpackhi_epi16(pairs[q], pairs[q + 2]);
    quads[q + 2] = _mm_unpacklo_epi16(pairs[q + 1], pairs[q + 3]);
    quads[q + 3] = _mm_unpackhi_epi16(pairs[q + 1], pairs[q + 3]);
  }
  auto* columns = reinterpret_cast<__m128i*>(out);
  for (std::size_t q = 0; q < 4; ++q) {
    _mm_storeu_si128(columns + 2 * q, _mm_unpacklo_epi32(quads[q], quads[q + 4]));
    _mm_storeu_si128(columns + 2 * q + 1, _mm_unpackhi_epi32(quads[q], quads[q + 4]));
  }
}

template <typename Cell, typename OnMatch>
__attribute__((target("avx2"))) void vectorBlocks(const Automaton& automaton, const Cell* table,
                                                  std::span<const std::uint8_t> symbols,
                                                  const BlockPlan& plan,
                                                  std::vector<std::uint32_t>& states,
                                                  OnMatch& onMatch) {
  const std::size_t skip = plan.skip;
  const std::size_t stepsALoad = kBlockLoad / skip;
  const std::size_t used = stepsALoad * skip;  // the bytes of a load in whole rows
  const std::size_t groups = plan.blocks / kLanes;
  states.assign(groups * skip * kLanes, 0);
  std::vector<std::uint8_t> letters(groups * kBlockLoad * kLanes);
  for (std::size_t t = 0; t < plan.steps; t += stepsALoad) {
    for (std::size_t g = 0; g < groups; ++g) {
      __m128i row[kLanes];
      for (std::size_t l = 0; l < kLanes; ++l) {
        row[l] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
            symbols.data() + plan.first(g * kLanes + l) + t * skip));
      }
      turnAbout(row, letters.data() + g * kBlockLoad * kLanes);
    }
    for (std::size_t i = 0; i < used; ++i) {
      const std::size_t series = i % skip;
      const std::size_t step = t + i / skip;
      for (std::size_t g = 0; g < groups; ++g) {
        const __m256i letter = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(
            letters.data() + (g * kBlockLoad + i) * kLanes)));
        std::uint32_t* lanes = states.data() + (g * skip + series) * kLanes;
        for (unsigned m = stepLanes(table, letter, lanes); m != 0; m &= m - 1) {
          const std::size_t block = g * kLanes + static_cast<std::size_t>(__builtin_ctz(m));
          if (plan.reported(block, step)) {
            reportMatches(automaton, lanes[block % kLanes], plan.first(block) + step * skip + series,
                          onMatch);
          }
        }
      }
    }
  }
  std::vector<std::uint32_t> last(skip);  // the last block's states
  for (std::size_t c = 0; c < skip; ++c) last[c] = states[((groups - 1) * skip + c + 1) * kLanes - 1];
  scalarRows(automaton, table, symbols, plan.rest, skip, last.data(), onMatch);
}

}  // namespace companion::series_walk

#endif
