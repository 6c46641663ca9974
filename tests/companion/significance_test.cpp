// The expected counts and the shuffled copies, on texts where the answer is known.
#include "companion/significance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "companion/shuffle_stream.h"
#include "readout/core/alphabet.h"

namespace companion {
namespace {

SearchSettings settings(SkipRange skips) { return SearchSettings{skips, 2, nullptr}; }

// In a text of one letter every place holds every word of that letter: what is expected is
// exactly what is found, in the text and in every shuffled copy.
TEST(Significance, ExpectedIsExactWhenEveryPlaceMatches) {
  const std::vector<std::uint8_t> symbols = toSymbols(std::string(50, 'A'));
  const std::vector<std::string> words = {"A", "AAA", "AAAAAAAAAA"};
  const Automaton automaton(words);
  for (const SkipRange skips : {SkipRange{1, 1}, SkipRange{2, 10}, SkipRange{5, 49}}) {
    const std::vector<std::uint64_t> found =
        countHits(automaton, symbols, words.size(), settings(skips));
    const ShuffleCounts shuffled =
        shuffledCounts(automaton, symbols, found, {0, 3}, 7, settings(skips));
    for (std::size_t w = 0; w < words.size(); ++w) {
      EXPECT_DOUBLE_EQ(expectedHits(words[w], frequenciesOf(symbols), skips),
                       static_cast<double>(found[w]))
          << words[w] << " skips " << skips.first << "-" << skips.last;
      EXPECT_EQ(shuffled.hits[w], 3 * found[w]);
      EXPECT_EQ(shuffled.atLeast[w], 3u);
    }
  }
}

TEST(Significance, ALetterTheTextLacksIsNeverExpected) {
  const std::vector<std::uint8_t> symbols = toSymbols("ABABABABAB");
  EXPECT_DOUBLE_EQ(expectedHits("ABC", frequenciesOf(symbols), {1, 3}), 0.0);
  // AB at skip 1: 9 places a direction, each with chance 1/4.
  EXPECT_DOUBLE_EQ(expectedHits("AB", frequenciesOf(symbols), {1, 1}), 2 * 9 * 0.25);
}

TEST(Significance, ShufflesRepeatForOneSeedAndAverageNearTheExpectation) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "ABCDE"[(i * 7 + i / 3) % 5];
  const std::vector<std::uint8_t> symbols = toSymbols(text);
  const std::vector<std::string> words = {"ABC", "EDA"};
  const Automaton automaton(words);
  const SkipRange skips{1, 20};
  const std::vector<std::uint64_t> found =
      countHits(automaton, symbols, words.size(), settings(skips));
  const ShuffleCounts first =
      shuffledCounts(automaton, symbols, found, {0, 20}, 42, settings(skips));
  const ShuffleCounts again =
      shuffledCounts(automaton, symbols, found, {0, 20}, 42, settings(skips));
  EXPECT_EQ(first.hits, again.hits);
  EXPECT_EQ(first.atLeast, again.atLeast);
  for (std::size_t w = 0; w < words.size(); ++w) {
    const double expected = expectedHits(words[w], frequenciesOf(symbols), skips);
    EXPECT_NEAR(meanPerCopy(first.hits[w], 20), expected, 0.05 * expected) << words[w];
  }
}

// Each copy's order hangs on the seed and its number alone: the copies may be split into ranges
// and counted on any number of threads, and the counts add up to those of one run on one thread.
TEST(Significance, CopiesCountedInAnySplitOnAnyThreadsAddUp) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "ABCDEGHI"[(i * 5 + i / 7) % 8];
  const std::vector<std::uint8_t> symbols = toSymbols(text);
  const std::vector<std::string> words = {"ABC", "HIG", "DA"};
  const Automaton automaton(words);
  const SkipRange skips{2, 9};
  const std::vector<std::uint64_t> found =
      countHits(automaton, symbols, words.size(), settings(skips));
  const ShuffleCounts whole =
      shuffledCounts(automaton, symbols, found, {0, 30}, 5, {skips, 1, nullptr});
  struct Split {
    std::vector<std::size_t> bounds;
    std::size_t threads;
  };
  for (const Split& split : {Split{{0, 30}, 8}, Split{{0, 30}, 64}, Split{{0, 1, 2, 30}, 3},
                             Split{{0, 10, 20, 30}, 1}, Split{{0, 7, 30}, 40}}) {
    ShuffleCounts sum = shuffledCounts(automaton, symbols, found, {0, 0}, 5, settings(skips));
    for (std::size_t k = 0; k + 1 < split.bounds.size(); ++k)
      sum.add(shuffledCounts(automaton, symbols, found, {split.bounds[k], split.bounds[k + 1]}, 5,
                             {skips, split.threads, nullptr}));
    EXPECT_EQ(sum.hits, whole.hits) << split.bounds.size() - 1 << " ranges, " << split.threads;
    EXPECT_EQ(sum.atLeast, whole.atLeast);
  }
  const ShuffleCounts otherSeed =
      shuffledCounts(automaton, symbols, found, {0, 30}, 6, {skips, 1, nullptr});
  EXPECT_NE(otherSeed.hits, whole.hits);
}

// The order of a copy is the program's own, not a library's: figures for a seed stay the same
// from build to build and machine to machine.
TEST(ShuffleStream, GivesEachCopyItsOwnFixedOrder) {
  const std::vector<std::uint8_t> letters = toSymbols("ABCDEFGHIKLMNOPQRSTVY");
  std::vector<std::uint8_t> first = letters;
  shuffleCopy(first, 1, 0);
  std::vector<std::uint8_t> second = letters;
  shuffleCopy(second, 1, 1);
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), letters.begin()));
  std::string shown;
  for (const std::uint8_t s : first) shown += readout::CipherAlphabet[s];
  EXPECT_EQ(shown, "MLOYHFDBAPQCRKSGNTVIE");
}

}  // namespace
}  // namespace companion
