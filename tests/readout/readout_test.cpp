/*
 * Drives the readout screen with scripted keys and checks the rows, colours, program state and
 * bells that result. Most tests call readOut, which stores a ciphertext, queues the keys and runs
 * from the readout point until the script is used up. The number of keys therefore decides where a
 * run stops, and lastPoint() tells whether that was still the readout or already the menu. Tests
 * that loop over cases clear the screen or the whole state between passes. The delay step and the
 * name helpers are called directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "readout/readout_screen.h"
#include "tests/readout/session.h"

namespace readout::testing {
namespace {

// "STVYABC" is the ciphertext whose +4 plaintext is "ABCDEFG".
constexpr char kSeven[] = "STVYABC";

// Rows count from 1, so rowOf can return 0 for a text that is not on the screen. Tests that do
// arithmetic on a row first assert that it is large enough.
class Readout : public Session {
 protected:
  // The run replaces cipherString with its plaintext, so the ciphertext has to be stored anew
  // before each readout.
  void readOut(const std::string& cipher, std::string_view script) {
    st().cipherString = cipher;
    type(script);
    run(Point::ReadoutScreen);
  }
  // A new run of the program on a clear screen, every value reset.
  void fresh() {
    // The console's bell and delay counters belong to con and are compared as differences in the
    // loops.
    resetState(prog);
    clearInTextColours();
  }
  int rowOf(std::string_view text) const {
    const auto at = find(text);
    return at ? at->first : 0;
  }
};

TEST_F(Readout, PrintsThePlusFourPlaintextThenAsksForTheSeries) {
  readOut(kSeven, "");
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(rowTrimmed(1), "Plaintext, +4 is:");
  EXPECT_EQ(fg(1, 1), 11);
  // Each letter takes two columns, so letter n stands in column 2n - 1: B in column 3, C in column
  // 5.
  EXPECT_EQ(rowTrimmed(2), "A B C D E F G");
  EXPECT_EQ(fg(2, 3), 11);  // B and its blank
  EXPECT_EQ(fg(2, 4), 11);
  EXPECT_EQ(fg(2, 5), 14);
  EXPECT_EQ(bg(2, 5), 1);
  EXPECT_EQ(rowTrimmed(3), "To read from 2 to 10 skips, enter Return, or hit a key.");
  EXPECT_EQ(fg(3, 1), 0);
  EXPECT_EQ(bg(3, 1), 7);
  EXPECT_EQ(st().cipherString, "ABCDEFG");
  EXPECT_EQ(st().speed, 0);
}

TEST_F(Readout, OneChosenSkipPrintsItsSeriesAndGoesToTheMenu) {
  // k answers the series question, 3 and Enter choose the skip, and the two blanks answer the
  // pauses after the first and second series.
  readOut(kSeven, "k3\r  ");  // the third pause has no key
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(row(3), "Third (1):" + std::string(70, ' '));  // the question row is blanked first
  EXPECT_EQ(fg(3, 1), 7);
  // Series s of skip 3 takes letters s, s + 3, s + 6 and so on: 1, 4, 7 give a d g, and 2, 5 give
  // b e.
  EXPECT_EQ(rowTrimmed(4), "a d g");
  EXPECT_EQ(rowTrimmed(5), "Third (2):");
  EXPECT_EQ(rowTrimmed(6), "b e");
  // b has the colour 11 that B had in the plaintext row, although it opens a row here.
  EXPECT_EQ(fg(6, 1), 11);
  EXPECT_EQ(fg(6, 3), 14);
  EXPECT_EQ(rowTrimmed(7), "Third (3):");
  EXPECT_EQ(rowTrimmed(8), "c f");
  EXPECT_EQ(lastPoint(), Point::ReadoutScreen);
}

TEST_F(Readout, AfterAChosenSkipTheMenuFollowsAndTheNextReadoutRemembersIt) {
  readOut(kSeven, "k3\r   ");
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(lastPoint(), Point::AfterReadoutMenu);
  EXPECT_EQ(st().skip, 3);
  EXPECT_EQ(st().ordinalName, "Third");

  // Only the screen is cleared. fresh() would also reset the skip and its name, which this second
  // readout has to remember.
  con.clearScreen();
  readOut(kSeven, "k");
  const auto at = find("Last skip is Third Enter a number from 2 to 10 to select skip or 1 to exit? ");
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(at->first, 3);  // over the series question
  EXPECT_EQ(fg(3, 1), 14);
  EXPECT_EQ(bg(3, 1), 6);
  // "Last skip is Third " fills columns 1 to 19, so column 20 is the E of "Enter", already in the
  // second pair of colours.
  EXPECT_EQ(fg(3, 20), 15);
  EXPECT_EQ(bg(3, 20), 0);
}

TEST_F(Readout, ElevenAsTheFirstSkipShowsErrorAndALastSkipWithNoName) {
  readOut(kSeven, "k11\r");
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(row(4).substr(0, 79),
            "Error...Last skip is  Enter a number from 2 to 10 to select skip or 1 to exit? ");
  // The refused number is stored all the same, and having no ordinal name it leaves two blanks
  // after "is" in the repeated question.
  EXPECT_EQ(st().skip, 11);
  EXPECT_EQ(st().ordinalName, "");
}

TEST_F(Readout, SkipsOutsideTwoToTenAreRefusedAndOneLeaves) {
  for (const char* answer : {"0", "\r", "-3", "11", "32767"}) {
    fresh();
    const int beepsBefore = beeps();
    // The answer "\r" is already a complete empty entry. Another Enter after it would be a second
    // refused answer and spoil the count of one bell.
    readOut(kSeven, "k" + std::string(answer) + (answer[0] == '\r' ? "" : "\r") + "1\r");
    ASSERT_TRUE(keysRanOut()) << answer;
    EXPECT_EQ(beeps() - beepsBefore, 1) << answer;
    EXPECT_EQ(lastPoint(), Point::AfterReadoutMenu) << answer;
    EXPECT_TRUE(onScreen("Error...")) << answer;
    EXPECT_FALSE(onScreen("(1):")) << answer;
  }
}

TEST_F(Readout, XAtTheSeriesQuestionGoesToTheMenu) {
  for (const char* key : {"X", "x"}) {
    // Without this the menu text left by the "X" pass could satisfy the check for "x".
    con.clearScreen();
    readOut(kSeven, key);
    EXPECT_EQ(lastPoint(), Point::AfterReadoutMenu) << key;
    EXPECT_TRUE(onScreen("If you made (or read) a diskfile and wish to read it again, hit R."));
  }
}

TEST_F(Readout, ASeriesStartingBeyondTheTextPrintsItsHeadingAndStillPauses) {
  // Two letters at skip 4 leave series 3 and 4 empty. If an empty series did not pause, the third
  // blank would carry the run on to the menu.
  readOut("AB", "k4\r   ");  // four series, three pauses given
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(lastPoint(), Point::ReadoutScreen);
  const int third = rowOf("Fourth (3):");
  ASSERT_GT(third, 0);
  EXPECT_EQ(rowTrimmed(third + 1), "");
  EXPECT_EQ(rowTrimmed(third + 2), "Fourth (4):");
}

// Skips 2 to 10 have as many series as their number: 2 + 3 + ... + 10 = 54.
TEST_F(Readout, EnterReadsAllSkipsWithFiftyFourSeriesAndFiftyThreePauses) {
  // 53 pauses and the last key after the tenth series of skip 10: the menu follows.
  readOut(kSeven, "\r" + std::string(53, ' ') + " ");
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(lastPoint(), Point::AfterReadoutMenu);
  EXPECT_EQ(st().skip, 10);
  EXPECT_EQ(st().ordinalName, "Tenth");
  EXPECT_FALSE(onScreen("(Ciphertext was reversed.)"));

  // One key fewer stops at the last key: the menu is not reached.
  fresh();
  readOut(kSeven, "\r" + std::string(53, ' '));
  EXPECT_EQ(lastPoint(), Point::ReadoutScreen);
  EXPECT_TRUE(onScreen("Tenth (10):"));
}

TEST_F(Readout, XAtAPauseLeavesAfterABlankLine) {
  // Skip 2 has two pauses, skip 3 three; the sixth pause is the first of skip 4.
  readOut(kSeven, "\r     x");
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(lastPoint(), Point::AfterReadoutMenu);
  EXPECT_EQ(st().skip, 4);
  EXPECT_EQ(st().keyAnswer, "x");
  const int menu = rowOf("If you made (or read) a diskfile");
  // Keeps menu - 3 at row 1 or below, since the checks that follow look up to three rows above the
  // menu.
  ASSERT_GT(menu, 3);
  EXPECT_EQ(rowTrimmed(menu - 1), "");
  EXPECT_EQ(rowTrimmed(menu - 2), "");
  EXPECT_EQ(rowTrimmed(menu - 3), "a e");  // Fourth (1): letters 1 and 5
}

// The note is due when either answer is exactly one D or d. "DD" does not count, and an "x" in one
// answer does not cancel a "d" in the other.
struct ReversedCase {
  const char* reverseAnswer;
  const char* diskReverseAnswer;
  bool noted;
};

TEST_F(Readout, TheReversedNoteFollowsOnlyTheTenthSeriesOfSkipTen) {
  const ReversedCase cases[] = {
      {"D", "", true}, {"", "d", true}, {"", "", false}, {"N", "DD", false}, {"d", "x", true}};
  for (const ReversedCase& c : cases) {
    fresh();
    st().reverseAnswer = c.reverseAnswer;
    st().diskReverseAnswer = c.diskReverseAnswer;
    // Twelve letters, so that the tenth series holds one: "e", from letter 10, "A".
    readOut("STVYABCDEAFG", "\r" + std::string(53, ' '));
    // The script is one key short of the menu, so the run stops right after the tenth series.
    const auto note = find("(Ciphertext was reversed.)");
    EXPECT_EQ(note.has_value(), c.noted) << c.reverseAnswer << "/" << c.diskReverseAnswer;
    if (note) {
      // The letter and its blank take columns 1 and 2, so the 26-character note starts in column
      // 3.
      EXPECT_EQ(row(note->first).substr(0, 28), "e (Ciphertext was reversed.)");
      EXPECT_EQ(fg(note->first, 3), 11);
      EXPECT_EQ(rowOf("Tenth (10):"), note->first - 1);
    }
  }
}

// This test and the next fix the limit: the speed question comes from 321 letters on.
TEST_F(Readout, ThreeHundredAndTwentyLettersGetNoSpeedQuestion) {
  readOut(std::string(320, 'A'), "");
  EXPECT_FALSE(onScreen("To set lower printout speed"));
  EXPECT_EQ(con.delayedSteps(), 0);
}

TEST_F(Readout, ThreeHundredAndTwentyOneLettersAskForASpeed) {
  readOut(std::string(321, 'A'), "5\r");
  ASSERT_TRUE(keysRanOut());
  EXPECT_TRUE(onScreen("To set lower printout speed enter a number from 1 to 20, otherwise hit return. "));
  EXPECT_EQ(st().speed, 5);
  // The script ends at the series question, so only the plaintext row has been printed: 321 x 100
  // = 32100 steps.
  EXPECT_EQ(con.delayedSteps(), 321 * 100);  // 20 x 5 steps before every letter
  EXPECT_TRUE(onScreen("Plaintext, +4 is:"));
}

TEST_F(Readout, EnterAtTheSpeedQuestionMeansNoDelay) {
  readOut(std::string(400, 'A'), "\r");
  EXPECT_EQ(st().speed, 0);
  EXPECT_EQ(con.delayedSteps(), 0);
  EXPECT_TRUE(onScreen("? "));
}

// The small form is the character code plus 32, with no check for a letter: \x11 is 17, and 17 +
// 32 = 49 is the digit 1. Skip 2 then pairs characters 1 and 3, and 2 and 4.
TEST_F(Readout, LettersOutsideTheAlphabetPassAndPrintInTheirLowerForm) {
  readOut("JXZ\x11", "k2\r ");
  EXPECT_TRUE(find("J X Z \x11 ").has_value());
  EXPECT_TRUE(find("j z ").has_value());
  EXPECT_TRUE(find("x 1 ").has_value());
}

struct DelayCase {
  std::int16_t speed;
  std::int64_t steps;
};

// The product wraps at 65536 and a negative result gives no steps. 1639 x 20 = 32780 wraps to
// -32756, hence 0; 3277 x 20 = 65540 wraps to 4; 3300 x 20 = 66000 wraps to 464.
TEST_F(Readout, DelayStepIsTwentyTimesTheSpeedAsASixteenBitProduct) {
  const DelayCase cases[] = {{0, 0},      {1, 20},         {20, 400},      {-4, 0},
                             {1638, 32760}, {1639, 0},     {3277, 4},      {3300, 464},
                             {32767, 0}};
  for (const DelayCase& c : cases) {
    const std::int64_t before = con.delayedSteps();
    st().speed = c.speed;
    delayStep(prog);
    EXPECT_EQ(con.delayedSteps() - before, c.steps) << "speed " << c.speed;
  }
}

TEST(ReadoutNames, OrdinalsAndLabels) {
  EXPECT_EQ(ordinalNameOf(2), "Second");
  EXPECT_EQ(ordinalNameOf(7), "Seventh");
  EXPECT_EQ(ordinalNameOf(10), "Tenth");
  EXPECT_EQ(ordinalNameOf(11), "");
  EXPECT_EQ(ordinalNameOf(1), "");
  // The label brings its own leading blank, so it can follow the ordinal directly, as in "Third
  // (1):".
  EXPECT_EQ(seriesLabel(1), " (1):");
  EXPECT_EQ(seriesLabel(10), " (10):");
}

}  // namespace
}  // namespace readout::testing
