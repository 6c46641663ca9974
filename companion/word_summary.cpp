/*
 * Turns the per-word tallies of a finished search into the records a Report takes, and a stored
 * hit back into a HitRecord by looking up its word index.
 */
#include "companion/word_summary.h"

namespace companion {

void reportWords(Report& report, const FilePart& file, const std::vector<std::string>& words,
                 std::size_t shuffles) {
  for (std::size_t w = 0; w < words.size(); ++w) {
    // The tallies run parallel to `words`: index w must mean the same word in each.
    WordRecord record{words[w], file.found[w], file.expected[w], std::nullopt, 0};
    if (shuffles > 0) {
      record.shuffledMean = meanPerCopy(file.shuffled.hits[w], shuffles);
      record.shuffledAtLeast = file.shuffled.atLeast[w];
    }
    report.word(file.name, record);
  }
}

HitRecord recordOf(const StoredHit& hit, const std::vector<std::string>& words) {
  return {words[hit.word], hit.skip, hit.series, hit.direction, hit.positions};
}

}  // namespace companion
