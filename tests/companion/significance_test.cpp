// The expected counts and the shuffled copies, on texts where the answer is known.
#include "companion/significance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    const ShuffleCounts shuffled = shuffledCounts(automaton, symbols, found, 3, 7, settings(skips));
    for (std::size_t w = 0; w < words.size(); ++w) {
      EXPECT_DOUBLE_EQ(expectedHits(words[w], frequenciesOf(symbols), skips),
                       static_cast<double>(found[w]))
          << words[w] << " skips " << skips.first << "-" << skips.last;
      EXPECT_DOUBLE_EQ(shuffled.mean[w], static_cast<double>(found[w]));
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
  const ShuffleCounts first = shuffledCounts(automaton, symbols, found, 20, 42, settings(skips));
  const ShuffleCounts again = shuffledCounts(automaton, symbols, found, 20, 42, settings(skips));
  EXPECT_EQ(first.mean, again.mean);
  EXPECT_EQ(first.atLeast, again.atLeast);
  for (std::size_t w = 0; w < words.size(); ++w) {
    const double expected = expectedHits(words[w], frequenciesOf(symbols), skips);
    EXPECT_NEAR(first.mean[w], expected, 0.05 * expected) << words[w];
  }
}

}  // namespace
}  // namespace companion
