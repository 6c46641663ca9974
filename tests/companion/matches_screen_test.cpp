// The readout printed by `readout` is the readout the readout program shows for the same
// Diskfile: the program driven by keys through its read dialog, the built `readout` run on the
// file, and the letters of both compared row by row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readout/core/series.h"
#include "tests/companion/companion_run.h"
#include "tests/readout/session.h"

namespace readout::testing {
namespace {

// 44 letters: two rows of plaintext, B and N among them, and a line end as the converter writes.
constexpr char kDiskfile[] = "STVYABCDEFGHIKLMNOPQRSTVYAIBNQSTVYBBNNEFGHIK\r\n";
// Letters on both sides of a line end: the readout program reads up to it, and so must readout.
constexpr char kSplitDiskfile[] = "STVYABCDEFGHIKLMNOPQRSTVYAIBN\r\nQSTVYBBNNEFGHIK";
constexpr int kStatusRow = 25;

struct Case {
  int skip;
  bool reversed;
  const char* file = kDiskfile;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "skip " << c.skip << (c.reversed ? " reversed" : "")
      << (c.file == kSplitDiskfile ? " split by a line end" : "");
}

class SameReadout : public Session, public ::testing::WithParamInterface<Case> {
 protected:
  // The screen's rows from the one holding `first` to the end of the scrolling area, blank
  // rows left out (the screen leaves one after each skip).
  std::vector<std::string> rowsFrom(const std::string& first) const {
    std::vector<std::string> rows;
    const auto at = find(first);
    if (!at) return rows;
    for (int r = at->first; r < kStatusRow; ++r) {
      if (!rowTrimmed(r).empty()) rows.push_back(rowTrimmed(r));
    }
    return rows;
  }
};

TEST_P(SameReadout, LetterForLetter) {
  const Case c = GetParam();
  writeFile("CIPHER", c.file);
  // Name, reverse answer, a key for the skip question, the skip, then a key after each series.
  type(std::string("CIPHER\r") + (c.reversed ? "D" : "") + "\rk" + std::to_string(c.skip) + "\r" +
       std::string(static_cast<std::size_t>(c.skip), ' '));
  con.setColour(14, 1);
  con.clearScreen();
  run(Point::ReadDialog);
  ASSERT_TRUE(visitedPoint(Point::AfterReadoutMenu));

  const companion::testing::Outcome printed = companion::testing::runProgram(
      "--skips " + std::to_string(c.skip) + (c.reversed ? " --reverse" : "") + " CIPHER");
  ASSERT_EQ(printed.code, 0) << printed.err;
  const std::vector<std::string> cli = companion::testing::lines(printed.out);

  // The series, from the first heading on, run to the menu the screen shows after them.
  const std::string heading = std::string(ordinalNameOf(c.skip)) + " (1):";
  std::vector<std::string> screen = rowsFrom(heading);
  std::size_t seriesAt = 0;
  while (seriesAt < cli.size() && cli[seriesAt] != heading) ++seriesAt;
  ASSERT_LT(seriesAt, cli.size());
  const std::vector<std::string> series(cli.begin() + static_cast<long>(seriesAt), cli.end());
  ASSERT_GE(screen.size(), series.size());
  screen.resize(series.size());
  EXPECT_EQ(screen, series);

  // The plaintext listing, where it is still on the screen.
  const std::vector<std::string> plain = rowsFrom("Plaintext, +4 is:");
  if (!plain.empty()) {
    const std::vector<std::string> listing(cli.begin(), cli.begin() + static_cast<long>(seriesAt));
    ASSERT_GE(plain.size(), listing.size());
    EXPECT_EQ(
        std::vector<std::string>(plain.begin(), plain.begin() + static_cast<long>(listing.size())),
        listing);
  } else {
    EXPECT_GT(c.skip, 5) << "the plaintext scrolled away on a short readout";
  }
}

INSTANTIATE_TEST_SUITE_P(Skips, SameReadout,
                         ::testing::Values(Case{2, false}, Case{3, false}, Case{7, false},
                                           Case{10, false}, Case{2, true}, Case{9, true},
                                           Case{3, false, kSplitDiskfile},
                                           Case{2, true, kSplitDiskfile}));

}  // namespace
}  // namespace readout::testing
