/*
 * Builds the names, labels and letter strings of the skip series, with SeriesWalk supplying the
 * positions.
 */
#include "readout/core/series.h"

#include <array>

namespace readout {

std::string_view ordinalNameOf(int skip) {
  static constexpr std::array<std::string_view, 9> kNames = {
      "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth", "Tenth"};
  // This guard keeps the index within the table: skip 2 gives index 0, skip 10 gives 8.
  if (skip < kFirstReadoutSkip || skip > kLastReadoutSkip) return {};
  return kNames[static_cast<std::size_t>(skip - kFirstReadoutSkip)];
}

std::string seriesLabel(int series) { return " (" + std::to_string(series) + "):"; }

std::string seriesLetters(std::string_view text, std::size_t skip, std::size_t series) {
  const SeriesWalk walk(text.size(), skip, series);
  std::string letters;
  letters.reserve(walk.size());
  // Positions count from 1, string indexes from 0.
  for (const std::size_t i : walk) letters += text[i - 1];
  return letters;
}

}  // namespace readout
