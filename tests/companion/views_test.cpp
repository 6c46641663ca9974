// What a user reads back: hit positions in the text as it was read, reversed or not, and the
// grid with the letters of hits marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/companion/companion_run.h"

namespace companion::testing {
namespace {

TEST_F(ScratchFolder, PositionsCountInTheTextAsReadWhetherReversedOrNot) {
  // The letters of GOD at 2, 5 and 8: skip 3 forwards; reversed, the same letters backwards.
  const std::string file = write("T", "\"a g b c o e f d h i\"");
  struct Case {
    std::vector<std::string> extra;
    std::string hit;
  };
  for (const Case& c : {Case{{}, "GOD skip 3 series 2 forward: 2 5 8"},
                        Case{{"--reverse"}, "GOD skip 3 series 3 backward: 2 5 8"}}) {
    std::vector<std::string> args = {"--raw", "--skips", "3", "--find", "god", file};
    args.insert(args.begin(), c.extra.begin(), c.extra.end());
    const Outcome outcome = runInProcess(args);
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(lines(outcome.out).front(), c.hit);
  }
}

// The rows are labelled with the positions the hits give, reversed or not, so a hit's letters
// are marked where its positions say.
TEST_F(ScratchFolder, TheGridMarksTheLettersOfHitsAtTheirPositions) {
  const std::string file = write("T", "AGBCOEFDHI");
  struct Case {
    std::vector<std::string> extra;
    std::string hit;
  };
  for (const Case& c : {Case{{}, "GOD skip 3 series 2 forward: 2 5 8"},
                        Case{{"--reverse"}, "GOD skip 3 series 3 backward: 2 5 8"}}) {
    std::vector<std::string> args = {"--raw", "--skips", "3", "--find", "god", "--grid", "4", file};
    args.insert(args.begin(), c.extra.begin(), c.extra.end());
    const Outcome outcome = runInProcess(args);
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(lines(outcome.out),
              (std::vector<std::string>{c.hit, "GOD: 1 hit, 0.008 expected", " 1 aGbc", " 5 OefD",
                                        " 9 hi"}));
  }
}

TEST_F(ScratchFolder, TheGridAloneShowsThePlaintext) {
  const std::string file = write("T", "STVYABC");
  const Outcome outcome = runInProcess({"--grid", "3", file});
  ASSERT_EQ(outcome.code, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "1 abc\n4 def\n7 g\n");
}

}  // namespace
}  // namespace companion::testing
