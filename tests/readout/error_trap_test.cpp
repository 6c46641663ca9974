/*
 * Drives failed reads of a diskfile through the error trap and looks at the message, its place and
 * what follows. With the trap on, an error leads to HandleError, which words a missing file
 * differently from other failures, waits for a key and restarts at StartUp with the state cleared.
 * With it off, the error goes to FatalError, which waits for a key and ends the program with exit
 * code 1.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "readout/console/errors.h"
#include "tests/readout/session.h"
#include "tests/support/file_open.h"

namespace readout::testing {
namespace {

class ErrorTrap : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    clearInTextColours();
    writeFile("LISTED", "ABCDEF");  // so that the listing finds a name
  }
  // The first Enter ends the name, the second gives the reverse question an empty answer. With
  // `more` empty the script runs out at the handler's key wait, so its message can be examined;
  // one further key brings the restart.
  void readFileNamed(const std::string& name, std::string_view more = "") {
    type(name + "\r\r");
    type(more);
    run(Point::ReadDialog);
  }
  // No key is left for the title screen, so the run stops there, with the failed read's state
  // already cleared.
  void expectRestarted() {
    EXPECT_TRUE(visitedPoint(Point::HandleError));
    EXPECT_TRUE(visitedPoint(Point::StartUp));
    EXPECT_EQ(lastPoint(), Point::TitleScreen);
    EXPECT_TRUE(onScreen(">>>     This is VEXLOR.EXE    <<<"));
    EXPECT_FALSE(prog.trapInstalled);
    EXPECT_EQ(prog.errorNumber, 0);
    EXPECT_EQ(st().diskfileName, "");
    EXPECT_EQ(st().cipherString, "");
    EXPECT_FALSE(fileOpen(files));
  }
};

constexpr char kHitAKey[] = "Hit a key to start over.                 ";

TEST_F(ErrorTrap, AMissingFileIsReportedAtTheCursor) {
  readFileNamed("NOFILE");
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(prog.errorNumber, kFileNotFound);
  EXPECT_EQ(rowTrimmed(1), "Ciphertext is:");
  EXPECT_EQ(rowTrimmed(2), "The file NOFILE was not found, so enter a corrected file name.");
  EXPECT_EQ(fg(2, 1), 14);
  EXPECT_EQ(bg(2, 1), 4);
  EXPECT_EQ(lastPoint(), Point::HandleError);
}

TEST_F(ErrorTrap, AMissingFileRestartsAfterAKey) {
  readFileNamed("NOFILE", " ");
  expectRestarted();
}

struct GeneralCase {
  const char* label;
  const char* name;
  std::optional<std::string> contents;  // none: no such file is made
};

TEST_F(ErrorTrap, OtherFailuresAndShortFieldsGetTheGeneralMessageOnRowTwentyOne) {
  const GeneralCase cases[] = {
      {"empty file", "EMPTY", std::string()},
      {"two letters", "TWO", std::string("AB")},
      {"only a line end", "CRLF", std::string("\r\n")},
      {"too long to hold", "HUGE", std::string(40000, 'A')},
      {"missing folder", "NODIR/FILE", std::nullopt},
  };
  for (const GeneralCase& c : cases) {
    if (c.contents) writeFile(c.name, *c.contents);
    clearInTextColours();
    readFileNamed(c.name);
    ASSERT_TRUE(keysRanOut()) << c.label;
    EXPECT_EQ(lastPoint(), Point::HandleError) << c.label;
    EXPECT_FALSE(visitedPoint(Point::ReadoutScreen)) << c.label;
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(rowTrimmed(r), "") << c.label << " row " << r;
    EXPECT_EQ(rowTrimmed(21),
              "The file " + std::string(c.name) + " is not in VEXLOR format or is too long.")
        << c.label;
    EXPECT_EQ(rowTrimmed(22), "Run VEXLOR again, hit M and then A for formatting instructions.");
    // sizeof counts the closing null, so 1 is taken off: 24 characters of text and 17 blanks make
    // 41 columns.
    EXPECT_EQ(row(23).substr(0, sizeof kHitAKey - 1), kHitAKey);
    EXPECT_EQ(bg(23, 41), 4) << c.label;  // the last of the 17 blanks
    EXPECT_EQ(bg(23, 42), 1) << c.label;
    EXPECT_EQ(fg(21, 1), 14);
    EXPECT_EQ(bg(21, 1), 4);
    EXPECT_EQ(cursorRow(), 24);
    // The case stopped at the key wait, before the restart that would clear its state, so the next
    // name needs a reset.
    resetState(prog);
  }
}

TEST_F(ErrorTrap, TheGeneralMessageRestartsAfterAKey) {
  writeFile("TWO", "AB");
  readFileNamed("TWO", " ");
  expectRestarted();
}

TEST_F(ErrorTrap, AnyOtherErrorNumberTakesTheGeneralBranch) {
  onError(prog);
  st().diskfileName = "FULL";
  // raiseError returns the point to go to; the handler itself runs on the next line and takes the
  // name from diskfileName.
  EXPECT_EQ(raiseError(prog, kDiskFull), Point::HandleError);
  run(Point::HandleError);
  EXPECT_EQ(rowTrimmed(21), "The file FULL is not in VEXLOR format or is too long.");
}

TEST_F(ErrorTrap, WithoutTheTrapAnErrorEndsTheProgramWithItsMessage) {
  st().diskfileName = "MYFILE";  // as after typing many letters, when the file has gone
  // Enter answers the reverse question, and the blank is the key FatalError waits for before the
  // program ends.
  type("\r ");
  run(Point::ReadAndShow);
  ASSERT_TRUE(ended());
  EXPECT_EQ(exitCode(), 1);
  EXPECT_FALSE(visitedPoint(Point::HandleError));
  const auto message = find("File not found");
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(rowTrimmed(message->first), "File not found");
  EXPECT_EQ(rowTrimmed(message->first + 1), "Hit any key to return to system");
  EXPECT_EQ(rowTrimmed(message->first - 1), "");
}

TEST_F(ErrorTrap, WithoutTheTrapTheProgramWaitsForAKeyBeforeItEnds) {
  st().diskfileName = "MYFILE";
  type("\r");
  run(Point::ReadAndShow);
  EXPECT_TRUE(keysRanOut());
  EXPECT_EQ(lastPoint(), Point::FatalError);
  EXPECT_TRUE(onScreen("Hit any key to return to system"));
}

}  // namespace
}  // namespace readout::testing
