// The automaton search against a plain search of every series, on random texts and words.
#include "companion/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "companion/automaton.h"
#include "readout/core/alphabet.h"
#include "readout/core/series.h"

namespace companion {
namespace {

// word, skip, series, direction, 0-based indexes in reading order
using Found =
    std::tuple<std::uint32_t, std::size_t, std::size_t, Direction, std::vector<std::size_t>>;

// Spells out each series and tries each word at each offset, so what is expected owes nothing to
// the automaton. The list is sorted at the end because the loops visit words in another order than
// findHits reports them, and both sides are compared whole.
std::vector<Found> bruteForce(const std::string& text, const std::vector<std::string>& words,
                              SkipRange skips) {
  std::vector<Found> found;
  for (std::size_t skip = skips.first; skip <= skips.last; ++skip) {
    for (std::size_t series = 1; series <= skip; ++series) {
      const std::string letters = readout::seriesLetters(text, skip, series);
      // at[i] is the text index of letters[i]. SeriesWalk gives places counted from 1, hence the
      // minus 1: with 10 letters, skip 3 and series 2 it gives 2, 5, 8, which become 1, 4, 7.
      std::vector<std::size_t> at;
      for (const std::size_t p : readout::SeriesWalk(text.size(), skip, series))
        at.push_back(p - 1);
      // A word is known by its number, not its letters: one that stands twice in the list gets its
      // hits under both numbers.
      for (std::uint32_t w = 0; w < words.size(); ++w) {
        const std::string& word = words[w];
        const std::string backward(word.rbegin(), word.rend());
        // The sum stays on the left because letters.size() - word.size() is unsigned and would
        // wrap for a word longer than the series; as written, such a word gets no offset at all.
        for (std::size_t j = 0; j + word.size() <= letters.size(); ++j) {
          const std::vector<std::size_t> span(at.begin() + static_cast<long>(j),
                                              at.begin() + static_cast<long>(j + word.size()));
          if (letters.compare(j, word.size(), word) == 0)
            found.emplace_back(w, skip, series, Direction::Forward, span);
          // Not an else: a palindrome or a single letter matches both ways and counts twice. The
          // indexes are turned round to follow the word from its own first letter, so AB met as BA
          // at 0 and 1 is stored as 1, 0.
          if (letters.compare(j, word.size(), backward) == 0)
            found.emplace_back(w, skip, series, Direction::Backward,
                               std::vector<std::size_t>(span.rbegin(), span.rend()));
        }
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<Found> automatonSearch(const std::string& text, const std::vector<std::string>& words,
                                   SkipRange skips, std::size_t threads,
                                   const PassRunner& passes = threadedPasses(),
                                   bool vectorWalk = true) {
  const Automaton automaton(words);
  std::vector<Found> found;
  std::size_t expectedSkip = skips.first;
  findHits(
      automaton, toSymbols(text), SearchSettings{skips, threads, nullptr, &passes, vectorWalk},
      [&](std::size_t skip, const std::vector<Hit>& hits) {
        EXPECT_EQ(skip, expectedSkip++);  // in order, each once
        for (const Hit& h : hits) {
          const std::vector<std::size_t> at = hitIndexes(h, automaton.wordLength(h.word), skip);
          found.emplace_back(h.word, skip, readout::seriesOf(h.first + 1, skip), h.direction, at);
        }
      });
  EXPECT_EQ(expectedSkip, skips.last + 1);
  std::sort(found.begin(), found.end());
  return found;
}

// A random text over the first `letters` letters of the alphabet (few letters: many hits), with
// some characters that are not letters of the alphabet, as a forced Diskfile may bring.
std::string randomText(std::mt19937& random, std::size_t length, int letters) {
  // Both ends are included, so there is one value more than letters, and that one becomes J: with
  // 3 letters about a quarter of the text is J.
  std::uniform_int_distribution<int> pick(0, letters);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    const int k = pick(random);
    text += k == letters ? 'J' : readout::CipherAlphabet[static_cast<std::size_t>(k)];
  }
  return text;
}

std::string randomWord(std::mt19937& random, std::size_t length, int letters) {
  // One less than in randomText, so a word never holds a J. `letters` must be at least 1.
  std::uniform_int_distribution<int> pick(0, letters - 1);
  std::string word;
  for (std::size_t i = 0; i < length; ++i)
    word += readout::CipherAlphabet[static_cast<std::size_t>(pick(random))];
  return word;
}

// Puts `word` into `text` from index `first` on, every `skip`-th letter, read backwards or not.
void plant(std::string& text, const std::string& word, std::size_t first, std::size_t skip,
           bool backward) {
  // Nothing checks the range: the caller must see that first + (word.size() - 1) * skip lies
  // inside the text. Backwards, the word's last letter goes to `first` and its first letter to the
  // highest index.
  for (std::size_t k = 0; k < word.size(); ++k)
    text[first + k * skip] = backward ? word[word.size() - 1 - k] : word[k];
}

// One random case. Fewer `letters` give more hits; both ends of `skips` are searched.
struct SearchCase {
  unsigned seed;
  std::size_t length;
  int letters;
  SkipRange skips;
};

// GoogleTest calls this to name a failing case; the seed is enough to find it in the list below.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << "seed " << c.seed; }

class AgainstBruteForce : public ::testing::TestWithParam<SearchCase> {};

// Text and words come from one generator, so the order of the draws is part of the case: a draw
// added in between changes all that follow for the same seed.
TEST_P(AgainstBruteForce, SameHitsInBothDirections) {
  const SearchCase c = GetParam();
  std::mt19937 random(c.seed);
  std::string text = randomText(random, c.length, c.letters);
  std::vector<std::string> words;
  std::uniform_int_distribution<std::size_t> wordLength(1, 6);
  for (int w = 0; w < 12; ++w) words.push_back(randomWord(random, wordLength(random), c.letters));
  words.push_back("ABA");                               // a palindrome: both directions
  words.push_back("AB");                                // inside another word
  // With 97 letters, the series of skip 2 hold 49 and 48, and this word has 50.
  words.push_back(std::string(c.length / 2 + 2, 'C'));  // longer than any series of skip 2
  // Hits at the text's ends: forwards from the first letter, backwards into the last one.
  const std::string ends = "KLMNOP";
  // Has to stay the last word added: endsWord below takes its number from the end of the list.
  words.push_back(ends);
  const std::size_t skip = c.skips.last;
  // Six letters span five skips. At length 200 and skip 10 the last one falls on index 50 and
  // fits; at length 97 and skip 97 it would need index 485, so nothing is planted.
  if ((ends.size() - 1) * skip < c.length) {
    plant(text, ends, 0, skip, false);
    plant(text, ends, c.length - 1 - (ends.size() - 1) * skip, skip, true);
  }

  const std::vector<Found> expected = bruteForce(text, words, c.skips);
  // Makes sure these cases run on the narrow table; ManyWordsAgainstBruteForce covers the wide
  // one.
  ASSERT_TRUE(Automaton(words).narrow());
  const std::vector<Found> oneThread = automatonSearch(text, words, c.skips, 1);
  EXPECT_EQ(oneThread, expected);
  EXPECT_EQ(automatonSearch(text, words, c.skips, 4), expected);
  // Two empty lists would be equal as well, and the comparisons above would show nothing.
  EXPECT_FALSE(expected.empty());

  const auto endsWord = static_cast<std::uint32_t>(words.size() - 1);
  const bool planted = (ends.size() - 1) * skip < c.length;
  // Tells whether a hit of the planted word in direction `d` uses the letter at `index`.
  auto touches = [&](std::size_t index, Direction d) {
    return std::any_of(expected.begin(), expected.end(), [&](const Found& f) {
      const auto& at = std::get<4>(f);
      return std::get<0>(f) == endsWord && std::get<3>(f) == d &&
             std::find(at.begin(), at.end(), index) != at.end();
    });
  };
  if (planted) {
    EXPECT_TRUE(touches(0, Direction::Forward));
    EXPECT_TRUE(touches(c.length - 1, Direction::Backward));
  }
}

// Seeds 3 and 5 go up to a skip as long as the text, where each series is a single letter. Seed 4
// has one skip only. For seeds 3, 5 and 7 the planted word does not fit.
INSTANTIATE_TEST_SUITE_P(
    Seeds, AgainstBruteForce,
    ::testing::Values(SearchCase{1, 200, 3, {1, 10}}, SearchCase{2, 500, 4, {2, 40}},
                      SearchCase{3, 97, 2, {1, 97}}, SearchCase{4, 1000, 5, {5, 5}},
                      SearchCase{5, 64, 3, {30, 64}}, SearchCase{6, 777, 21, {1, 3}},
                      SearchCase{7, 300, 2, {1, 150}}));

// The walks a skip may take: rows shorter than a vector, rows of whole vectors and of vectors
// and a few series more, the last partial row, and narrow rows cut into blocks (whose warm-up
// rows must report nothing): the vector walk and the scalar walk find what the plain search
// finds, and hand each skip's hits over in the same order.
struct WalkCase {
  unsigned seed;
  std::size_t length;
  int letters;
  SkipRange skips;
  std::size_t longestWord;
  std::size_t words;  // past 12, words of 21 letters and of the longest length: the wide table
};

void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.length << " letters, skips " << c.skips.first << "-" << c.skips.last << ", "
      << c.words << " words";
}

class Walks : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walks, VectorAndScalarFindTheSameHitsAsThePlainSearch) {
  const WalkCase c = GetParam();
  std::mt19937 random(c.seed);
  const std::string text = randomText(random, c.length, c.letters);
  std::vector<std::string> words;
  std::uniform_int_distribution<std::size_t> wordLength(1, c.longestWord);
  for (std::size_t w = 0; w < c.words; ++w) {
    words.push_back(w < 12 ? randomWord(random, wordLength(random), c.letters)
                           : randomWord(random, c.longestWord, 21));
  }
  words.push_back(std::string(c.longestWord, 'A'));
  const bool wide = c.words > 12;
  ASSERT_EQ(Automaton(words).narrow(), !wide);

  auto inOrder = [&](bool vectorWalk) {
    std::vector<std::vector<Hit>> delivered;
    findHits(Automaton(words), toSymbols(text), SearchSettings{c.skips, 2, nullptr,
                                                               &threadedPasses(), vectorWalk},
             [&](std::size_t, const std::vector<Hit>& hits) { delivered.push_back(hits); });
    return delivered;
  };
  const std::vector<std::vector<Hit>> vector = inOrder(true);
  const std::vector<std::vector<Hit>> scalar = inOrder(false);
  ASSERT_EQ(vector.size(), scalar.size());
  for (std::size_t k = 0; k < vector.size(); ++k) {
    ASSERT_EQ(vector[k].size(), scalar[k].size()) << "skip " << c.skips.first + k;
    for (std::size_t h = 0; h < vector[k].size(); ++h) {
      EXPECT_EQ(std::tie(vector[k][h].first, vector[k][h].word, vector[k][h].direction),
                std::tie(scalar[k][h].first, scalar[k][h].word, scalar[k][h].direction));
    }
  }
  EXPECT_FALSE(vector.front().empty() && vector.back().empty());
  if (wide) return;  // the plain search of thousands of words takes seconds
  const std::vector<Found> expected = bruteForce(text, words, c.skips);
  EXPECT_EQ(automatonSearch(text, words, c.skips, 3), expected);
  EXPECT_EQ(automatonSearch(text, words, c.skips, 3, threadedPasses(), false), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Walks,
    ::testing::Values(WalkCase{21, 7, 2, {1, 7}, 3, 12},         // rows shorter than a vector
                      WalkCase{22, 130, 3, {40, 65}, 3, 12},     // a row or three and a part
                      WalkCase{23, 2000, 3, {40, 48}, 4, 12},    // whole vectors and a few more
                      WalkCase{24, 12000, 3, {2, 2}, 8, 12},     // skip 2 in blocks
                      WalkCase{25, 3003, 4, {1, 60}, 6, 12},     // every walk, partial last rows
                      WalkCase{26, 4000, 3, {2, 50}, 12, 2000},  // the wide table
                      WalkCase{27, 3000, 2, {3, 17}, 40, 12},    // a warm-up past some blocks
                      WalkCase{28, 20000, 3, {2, 15}, 6, 12}));  // every narrow skip in blocks

// Enough words that the state numbers need the wide table.
TEST(Search, ManyWordsAgainstBruteForce) {
  std::mt19937 random(99);
  const std::string text = randomText(random, 400, 3);
  std::vector<std::string> words;
  // Long words over 21 letters soon part from each other, so they share few states and the number
  // of states grows large.
  for (int w = 0; w < 2000; ++w) words.push_back(randomWord(random, 12, 21));
  // The long words will hardly occur in a text of three letters, so these short ones bring the
  // hits. Eight of them have one letter, so some words are sure to repeat.
  for (int w = 0; w < 30; ++w) words.push_back(randomWord(random, 1 + w % 4, 3));
  ASSERT_FALSE(Automaton(words).narrow());
  const SkipRange skips{1, 12};
  const std::vector<Found> expected = bruteForce(text, words, skips);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(automatonSearch(text, words, skips, 3), expected);
}

// A host without threads: every pass on the caller's thread, one after another, on worker 0
// whatever the count of workers asked for.
class OneAfterAnother final : public PassRunner {
 public:
  // Worker 0 exists for any count of workers from one up, so the ignored count does no harm.
  void runPasses(std::size_t count, std::size_t, const Pass& run) const override {
    for (std::size_t k = 0; k < count; ++k) run(k, 0);
  }
};

TEST(Search, FindsTheSameHitsWithoutThreads) {
  std::mt19937 random(11);
  const std::string text = randomText(random, 3000, 4);
  std::vector<std::string> words;
  for (int w = 0; w < 40; ++w) words.push_back(randomWord(random, 2 + w % 5, 4));
  const SkipRange skips{1, 60};
  // The settings keep only a pointer to the runner, so it has to live until the search is over.
  const OneAfterAnother oneAfterAnother;
  const std::vector<Found> threaded = automatonSearch(text, words, skips, 4);
  EXPECT_FALSE(threaded.empty());
  EXPECT_EQ(automatonSearch(text, words, skips, 4, oneAfterAnother), threaded);
}

TEST(Search, OrdersEachSkipsHitsBySeriesThenPlace) {
  const std::string text = "ABABABABAB";
  const Automaton automaton({"AA", "BB"});
  std::vector<std::tuple<std::size_t, std::uint32_t, Direction>> order;
  // The hits are taken as they come, unsorted, and with three threads, since the order itself is
  // under test.
  findHits(automaton, toSymbols(text), SearchSettings{{2, 2}, 3, nullptr},
           [&](std::size_t, const std::vector<Hit>& hits) {
             for (const Hit& h : hits) order.emplace_back(h.first, h.word, h.direction);
           });
  // Series 1 holds AAAAA at 0, 2, .., 8; series 2 BBBBB at 1, 3, .., 9.
  ASSERT_EQ(order.size(), 16u);
  // Five equal letters give 4 places for a pair, each read both ways: 8 hits a series, 16 in all.
  // Entry 7 therefore closes series 1 at index 6, and entry 8 opens series 2 at index 1: the
  // series goes before the index.
  EXPECT_EQ(order.front(), std::make_tuple(std::size_t{0}, 0u, Direction::Forward));
  EXPECT_EQ(order[7], std::make_tuple(std::size_t{6}, 0u, Direction::Backward));
  EXPECT_EQ(order[8], std::make_tuple(std::size_t{1}, 1u, Direction::Forward));
}

}  // namespace
}  // namespace companion
