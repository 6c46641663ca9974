/*
 * Runs the main choice screen and the menu shown after a readout, and follows each answer to the
 * point it leads to. A test sets the state by hand, queues the keys, starts at one point and then
 * reads the screen, the visited points and the state. Two answers have a confirmation, S to start
 * over and X to quit, and they read it differently: one key for S, a whole line for X. The last
 * test plays a complete session from start to exit.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/readout/session.h"

namespace readout::testing {
namespace {

class Menu : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    clearInTextColours();
  }
  // Counts rows, not occurrences: two matches on one row count once, and rows that have scrolled
  // away are not seen.
  int count(std::string_view text) const {
    int n = 0;
    for (int r = 1; r <= 25; ++r) {
      if (row(r).find(text) != std::string::npos) ++n;
    }
    return n;
  }
};

constexpr char kReadAgain[] = "If you made (or read) a diskfile and wish to read it again, hit R.";
constexpr char kRunAgain[] = "    To run letters entered again, reverse or make diskfile, hit A.";
constexpr char kQuitPrompt[] =
    "                       To quit enter X, or to start over enter S.? ";
// The X confirmation shows this text with "? " after it, so a test that needs the typed answer
// adds that itself.
constexpr char kSure[] = "Are you sure?...............Enter N to stop  ";

TEST_F(Menu, MainChoiceScreenAsShown) {
  // A count left from earlier letters must be gone once the screen is up.
  st().letterCount = 12;
  run(Point::MainChoiceScreen);
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(st().letterCount, 0);
  // These 36 characters put the "T" of "To read" in column 37 and the "D" of "D:" in column 64,
  // the columns whose colours are checked below.
  const std::string dots = " .   .   .   .   .   .   .   .   .  ";
  EXPECT_EQ(rowTrimmed(2), dots + "To read a disk file, enter D:");
  EXPECT_EQ(fg(2, 2), 27);
  EXPECT_EQ(bg(2, 2), 1);
  EXPECT_EQ(fg(2, 37), 10);
  EXPECT_EQ(bg(2, 37), 4);
  EXPECT_EQ(fg(2, 64), 30);
  EXPECT_EQ(bg(2, 64), 0);
  EXPECT_EQ(rowTrimmed(3), "");
  EXPECT_EQ(rowTrimmed(4),
            "Or, to enter letters WITH OPTION TO MAKE A DISK FILE, hit Return:");
  EXPECT_EQ(fg(4, 1), 10);
  EXPECT_EQ(fg(4, 60), 30);
  EXPECT_EQ(cursorRow(), 4);
  // The prompt is 65 characters long, so the cursor waits directly behind the colon, with no "? "
  // between.
  EXPECT_EQ(cursorColumn(), 66);
}

struct ChoiceCase {
  const char* line;
  Point next;
};

// The whole line is compared and blanks are not trimmed, so " D" and "D " lead to the entry
// screen. The reversal question of the read dialog is looser and takes " d".
TEST_F(Menu, MainChoiceOnlyExactlyDReadsADiskfile) {
  const ChoiceCase cases[] = {{"D", Point::ReadDialog},        {"d", Point::ReadDialog},
                              {" D", Point::EntryScreen},      {"D ", Point::EntryScreen},
                              {"", Point::EntryScreen},        {"DD", Point::EntryScreen},
                              {"x", Point::EntryScreen}};
  for (const ChoiceCase& c : cases) {
    type(std::string(c.line) + "\r");
    run(Point::MainChoiceScreen);
    ASSERT_GE(visited().size(), 2u);
    EXPECT_EQ(visited()[1], c.next) << '"' << c.line << '"';
    // The line is kept as typed, without changing its case; the later menu looks at it to decide
    // whether to show its run-again line.
    EXPECT_EQ(st().mainChoice, c.line);
  }
}

TEST_F(Menu, ShowsItsLinesAndAsks) {
  run(Point::AfterReadoutMenu);
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(rowTrimmed(1), "");
  EXPECT_EQ(rowTrimmed(2), kReadAgain);
  EXPECT_EQ(rowTrimmed(3), kRunAgain);
  // The prompt ends in a blank, which rowTrimmed() would remove.
  EXPECT_EQ(row(4).substr(0, sizeof kQuitPrompt - 1), kQuitPrompt);
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(fg(r, 30), 14) << r;
    EXPECT_EQ(bg(r, 30), 0) << r;
  }
}

TEST_F(Menu, TheRunAgainLineIsLeftOutAfterReadingADiskfile) {
  for (const char* choice : {"D", "d"}) {
    // Text from the previous pass would otherwise still be found by onScreen().
    con.clearScreen();
    st().mainChoice = choice;
    run(Point::AfterReadoutMenu);
    EXPECT_FALSE(onScreen(kRunAgain)) << choice;
    EXPECT_TRUE(onScreen(kQuitPrompt)) << choice;
  }
}

TEST_F(Menu, OtherAnswersOnlyRepeatTheMenu) {
  st().letterCount = 5;
  // Three lines are typed, "Q", an empty one and "RR", so the menu appears once at the start and
  // three times more. "RR" is not taken as R.
  type("Q\r\rRR\r");
  run(Point::AfterReadoutMenu);
  EXPECT_EQ(count(kReadAgain), 4);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(st().letterCount, 5);
  // The menu repeats inside its own point, so no second visit is recorded.
  EXPECT_EQ(visited().size(), 1u);

  // The comma makes two values where one is asked for; the line is refused as a whole and its "r"
  // does not count.
  type("r,x\r");
  run(Point::AfterReadoutMenu);
  EXPECT_TRUE(onScreen("Redo from start"));
  EXPECT_EQ(visited().size(), 1u);
}

TEST_F(Menu, SThenNClearsTheScreenAndKeepsEverything) {
  st().letterCount = 5;
  st().diskfileName = "KEPT";
  onError(prog);
  // The N has no Return after it: this confirmation acts on the key at once.
  type("s\rN");
  run(Point::AfterReadoutMenu);
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(rowTrimmed(1), "");
  EXPECT_EQ(rowTrimmed(2), "");
  // The menu starts on row 3 here, one row lower than on a fresh screen or after declining X.
  EXPECT_EQ(rowTrimmed(3), kReadAgain);
  EXPECT_EQ(st().letterCount, 5);
  EXPECT_EQ(st().diskfileName, "KEPT");
  EXPECT_TRUE(prog.trapInstalled);
}

// The main choice screen sets letterCount to 0 anyway, so it is the buffer, the name, the skip and
// the trap that prove the full reset.
TEST_F(Menu, TheSConfirmationTakesOneKeyAndAnyOtherResetsEverything) {
  st().letterCount = 5;
  st().CipherBuffer[1] = 'A';
  st().diskfileName = "GONE";
  st().skip = 4;
  onError(prog);
  type("S\ry");
  run(Point::AfterReadoutMenu);
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(lastPoint(), Point::MainChoiceScreen);
  EXPECT_EQ(row(1).find(kSure), std::string::npos);  // the screen was cleared
  EXPECT_TRUE(onScreen("To read a disk file, enter D:"));
  EXPECT_EQ(st().letterCount, 0);
  EXPECT_EQ(st().CipherBuffer[1], 0);
  EXPECT_EQ(st().diskfileName, "");
  EXPECT_EQ(st().skip, 0);
  EXPECT_FALSE(prog.trapInstalled);
}

TEST_F(Menu, TheXConfirmationTakesALineAndNReturnsToTheMenu) {
  // Without Return the N is only echoed, and the question is still open when the keys run out.
  type("x\rN");
  run(Point::AfterReadoutMenu);
  EXPECT_EQ(beeps(), 1);
  const auto sure = find(std::string(kSure) + "? N");
  ASSERT_TRUE(sure.has_value());  // still waiting for Enter
  EXPECT_EQ(lastPoint(), Point::AfterReadoutMenu);

  con.clearScreen();
  type("X\rn\r");
  run(Point::AfterReadoutMenu);
  EXPECT_EQ(rowTrimmed(1), "");
  EXPECT_EQ(rowTrimmed(2), kReadAgain);
  EXPECT_FALSE(visitedPoint(Point::QuitSequence));
}

TEST_F(Menu, XConfirmedEndsTheProgram) {
  // An empty line and "no" both quit: the answer is compared as a whole with N, not by its first
  // letter.
  for (const char* answer : {"\r", "y\r", "no\r"}) {
    con.clearScreen();
    type(std::string("X\r") + answer);
    run(Point::AfterReadoutMenu);
    ASSERT_TRUE(ended()) << answer;
    EXPECT_EQ(exitCode(), 0);
    EXPECT_TRUE(onScreen("VEXLOR.EXE terminated.")) << answer;
  }
}

TEST_F(Menu, AWithFewLettersRunsTheSetUpDialogAgain) {
  // 252 is the highest count with which A goes back to the set-up dialog; from 253 on it reads the
  // diskfile, as the cases of RAndAWithManyLettersReadTheDiskfileAgain show.
  st().letterCount = 252;
  st().diskReverseAnswer = "D";
  type("A\r");
  run(Point::AfterReadoutMenu);
  EXPECT_TRUE(visitedPoint(Point::SetupDialog));
  EXPECT_FALSE(visitedPoint(Point::ReadDialog));
  EXPECT_EQ(st().diskReverseAnswer, "");
  EXPECT_TRUE(onScreen("To make a disk file enter M "));
}

// Hiding the run-again line changes only what is shown; the answer itself is still accepted.
TEST_F(Menu, AIsTakenAfterADiskfileThoughItsLineIsNotShown) {
  st().mainChoice = "D";
  type("a\r");
  run(Point::AfterReadoutMenu);
  EXPECT_TRUE(visitedPoint(Point::SetupDialog));
}

struct ReadAgainCase {
  const char* answer;
  float letterCount;
};

TEST_F(Menu, RAndAWithManyLettersReadTheDiskfileAgain) {
  writeFile("MYFILE", "ABCDEFGH");
  // R reads the file at any count, here 0 and 300, while A needs more than 252 letters, here 253
  // and 1000.
  for (const ReadAgainCase c : {ReadAgainCase{"R", 0}, ReadAgainCase{"r", 300},
                                ReadAgainCase{"A", 253}, ReadAgainCase{"a", 1000}}) {
    con.clearScreen();
    st().letterCount = c.letterCount;
    st().diskfileName = "MYFILE";
    // Old plaintext and an old reversal answer are planted so that their clearing can be seen.
    st().cipherString = "XYZ";
    st().diskReverseAnswer = "D";
    type(std::string(c.answer) + "\r");
    run(Point::AfterReadoutMenu);
    EXPECT_TRUE(visitedPoint(Point::ReadDialog)) << c.answer;
    EXPECT_EQ(st().cipherString, "") << c.answer;
    EXPECT_EQ(st().diskReverseAnswer, "") << c.answer;
    EXPECT_EQ(rowTrimmed(2), "To read your diskfile MYFILE, enter the name again.") << c.answer;
    EXPECT_EQ(rowTrimmed(3), "");
    EXPECT_EQ(rowTrimmed(4), "Files available are (None with extensions listed):");
  }
}

// With an empty name the sentence closes up around it, leaving a blank before the comma. An empty
// folder is no error either: the dialog still opens and asks.
TEST_F(Menu, RWithNoDiskfileNameAndNoFilesOpensTheReadDialog) {
  type("R\r");
  run(Point::AfterReadoutMenu);
  EXPECT_EQ(rowTrimmed(2), "To read your diskfile , enter the name again.");
  EXPECT_FALSE(visitedPoint(Point::FatalError));
  EXPECT_TRUE(onScreen("(Limit is about 8000 characters.)"));
  EXPECT_TRUE(onScreen("Enter name of file to read ? "));
}

// Each wait in the session takes its own part of the script, so a key too many or too few would
// shift all later answers. No diskfile is made, which is why the erase offer must not appear at
// the end.
TEST_F(Menu, ATypedCiphertextFromStartUpToTheEnd) {
  type(" ");           // title screen
  type("\r");          // main choice: type letters
  type("stvyabc\r");   // the entry screen
  type("\r");          // no disk file
  type(" ");           // not reversed
  type("k3\r   ");     // the third skip and its three pauses
  type("X\r\r");       // quit, confirmed
  run();
  ASSERT_TRUE(ended());
  EXPECT_EQ(exitCode(), 0);
  EXPECT_TRUE(onScreen("S T V Y A B C (Last 7 letters)"));
  EXPECT_TRUE(onScreen("VEXLOR.EXE terminated."));
  EXPECT_FALSE(onScreen("To erase the file"));
  EXPECT_EQ(st().skip, 3);
}

}  // namespace
}  // namespace readout::testing
