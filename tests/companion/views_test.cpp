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

TEST_F(ScratchFolder, TheGridMarksTheLettersOfHits) {
  const std::string file = write("T", "AGBCOEFDHI");
  const Outcome outcome =
      runInProcess({"--raw", "--skips", "3", "--find", "god", "--grid", "4", file});
  ASSERT_EQ(outcome.code, 0) << outcome.err;
  const std::vector<std::string> out = lines(outcome.out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0], "GOD skip 3 series 2 forward: 2 5 8");
  EXPECT_EQ(out[2], " 1 aGbc");
  EXPECT_EQ(out[3], " 5 OefD");
  EXPECT_EQ(out[4], " 9 hi");
}

TEST_F(ScratchFolder, TheGridAloneShowsThePlaintext) {
  const std::string file = write("T", "STVYABC");
  const Outcome outcome = runInProcess({"--grid", "3", file});
  ASSERT_EQ(outcome.code, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "1 abc\n4 def\n7 g\n");
}

}  // namespace
}  // namespace companion::testing
