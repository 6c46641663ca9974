/*
 * Runs the dialog that lists the files, asks for a name and a reversal answer, and shows the file
 * before the readout takes over. The text passes through three forms that the tests compare: the
 * bytes on disk, the spaced capitals on row 2, and the plaintext in cipherString and on row 4. A
 * test that starts at ReadAndShow skips the name question and with it the resets the dialog makes.
 * The last test calls the reversal of the typed letters directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/readout/session.h"

namespace readout::testing {
namespace {

class ReadDialog : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    clearInTextColours();
  }
  // The reversal answer is a line of its own and may be empty. Keys in `more` go to the readout
  // that follows the file.
  void readFileNamed(const std::string& name, const std::string& reverseAnswer,
                     std::string_view more = "") {
    type(name + "\r" + reverseAnswer + "\r");
    type(more);
    run(Point::ReadDialog);
  }
};

constexpr char kStatus[] = " Pause-Break to stop scrolling, X to exit. Diskfile is ";

TEST_F(ReadDialog, ListsTheFilesAndAsksForAName) {
  writeFile("CIPHER", "ABC");
  writeFile("NOTES.TXT", "ABC");
  run(Point::ReadDialog);
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(rowTrimmed(1), "Files available are (None with extensions listed):");
  EXPECT_EQ(fg(1, 1), 14);
  EXPECT_EQ(rowTrimmed(2), "");
  EXPECT_TRUE(onScreen("CIPHER"));
  EXPECT_FALSE(onScreen("NOTES"));
  // The row of the limit line depends on the listing above it, so it is searched for and the
  // question is checked relative to it.
  const auto limit = find("            (Limit is about 8000 characters.)");
  ASSERT_TRUE(limit.has_value());
  EXPECT_EQ(rowTrimmed(limit->first + 1), "Enter name of file to read ?");
  // Showing the dialog does not install the trap; that happens once a name line has been entered,
  // even an empty one.
  EXPECT_FALSE(prog.trapInstalled);
}

TEST_F(ReadDialog, ShowsTheFileForwardsAndHandsItToTheReadout) {
  writeFile("CIPHER", "abcxyz");
  readFileNamed("CIPHER", "");
  ASSERT_TRUE(keysRanOut());
  EXPECT_TRUE(prog.trapInstalled);
  EXPECT_EQ(st().diskfileName, "CIPHER");
  EXPECT_EQ(rowTrimmed(25), std::string(kStatus) + "CIPHER");
  EXPECT_EQ(fg(25, 2), 9);
  EXPECT_EQ(bg(25, 2), 0);
  EXPECT_EQ(rowTrimmed(1), "Ciphertext is:");
  EXPECT_EQ(fg(1, 1), 11);
  EXPECT_EQ(rowTrimmed(2), "A B C X Y Z  6 letters.");
  EXPECT_EQ(fg(2, 1), 14);
  EXPECT_EQ(bg(2, 1), 1);
  // Six letters with their blanks take 12 columns, so column 13 is the blank before the 6, and it
  // already has the colours of the count.
  EXPECT_EQ(fg(2, 13), 14);
  EXPECT_EQ(bg(2, 13), 6);
  EXPECT_EQ(rowTrimmed(3), "Plaintext, +4 is:");
  // Each letter moves four places on: A becomes E, and Y becomes D, so the count goes from Y
  // straight to A. X and Z come out unchanged.
  EXPECT_EQ(rowTrimmed(4), "E F G X D Z");
  EXPECT_EQ(st().cipherString, "EFGXDZ");
  EXPECT_EQ(lastPoint(), Point::ReadoutScreen);
}

TEST_F(ReadDialog, DReversesTheText) {
  writeFile("CIPHER", "abcxyz");
  readFileNamed("CIPHER", "D");
  EXPECT_EQ(rowTrimmed(25), std::string(kStatus) + "CIPHER reversed.");
  EXPECT_EQ(rowTrimmed(1), "Ciphertext is reversed");
  EXPECT_EQ(rowTrimmed(2), "Z Y X C B A  6 letters.");
  // The file is turned round before the shift, so this is the plaintext of ZYXCBA.
  EXPECT_EQ(rowTrimmed(4), "Z D X G F E");
}

struct AnswerCase {
  const char* answer;
  bool reversed;
};

TEST_F(ReadDialog, OnlyDOrSmallDReadsBackwards) {
  writeFile("CIPHER", "ABCD");
  // A blank before the letter is ignored, but "DD" is not taken as D. The other answers, the empty
  // one included, read forwards.
  const AnswerCase cases[] = {{"D", true},  {"d", true},    {" d", true}, {"N", false},
                              {"x", false}, {"no", false}, {"DD", false}, {"", false}};
  for (const AnswerCase& c : cases) {
    con.clearScreen();
    readFileNamed("CIPHER", c.answer);
    EXPECT_EQ(rowTrimmed(2).substr(0, 7), c.reversed ? "D C B A" : "A B C D") << c.answer;
    EXPECT_EQ(rowTrimmed(1), c.reversed ? "Ciphertext is reversed" : "Ciphertext is:") << c.answer;
  }
}

// Two answers are at work: the one from typing letters affects only the labels, while the one
// given in this dialog sets the direction of reading.
TEST_F(ReadDialog, ATypedReversalLabelsTheFileReversedButShowsItForwards) {
  writeFile("MINE", "ABCD");
  st().reverseAnswer = "d";
  readFileNamed("MINE", "");
  EXPECT_EQ(rowTrimmed(25), std::string(kStatus) + "MINE reversed.");
  EXPECT_EQ(rowTrimmed(1), "Ciphertext is reversed");
  EXPECT_EQ(rowTrimmed(2), "A B C D  4 letters.");
}

// An empty name is not an error: the dialog starts again under a message on row 2, without a beep.
TEST_F(ReadDialog, AnEmptyNameAsksAgainWithTheTrapInstalled) {
  writeFile("CIPHER", "ABC");
  type("\r");
  run(Point::ReadDialog);
  ASSERT_TRUE(keysRanOut());
  EXPECT_TRUE(prog.trapInstalled);
  EXPECT_EQ(rowTrimmed(1), "");
  EXPECT_EQ(rowTrimmed(2), "You must enter a filename.");
  EXPECT_EQ(rowTrimmed(3), "Files available are (None with extensions listed):");
  EXPECT_TRUE(onScreen("Enter name of file to read ? "));
  EXPECT_EQ(beeps(), 0);
}

// The listing leaves out names with an extension, but the name typed is not checked against the
// listing.
TEST_F(ReadDialog, ANameWithAnExtensionIsReadThoughNotListed) {
  writeFile("LISTED", "ABC");
  writeFile("TEXT.TXT", "KLMNO");
  readFileNamed("TEXT.TXT", "");
  EXPECT_EQ(rowTrimmed(2), "K L M N O  5 letters.");
}

TEST_F(ReadDialog, ShowsEveryByteOfAFileAfterClearingBitFive) {
  // A blank becomes 00h, "1" becomes 11h, bytes above 127 keep their high bit.
  writeFile("ODD", std::string("a b1\x01\xE1\x7F~", 8));
  // "k2" and Return ask for the second skip, and the two blanks answer its pauses.
  readFileNamed("ODD", "", "k2\r  ");
  EXPECT_EQ(st().cipherString.size(), 8u);
  const std::string shown = std::string{at(2, 1), at(2, 3), at(2, 5), at(2, 7), at(2, 9),
                                        at(2, 11), at(2, 13), at(2, 15)};
  // E1h becomes C1h, 7Fh becomes 5Fh, the underscore, and "~", 7Eh, becomes 5Eh, the caret. The
  // length is given because the string holds a zero byte, at which it would otherwise end.
  EXPECT_EQ(shown, std::string("A\0B\x11\x01\xC1_^", 8));
  EXPECT_TRUE(onScreen(" 8 letters."));
  EXPECT_TRUE(onScreen("Second (2):"));
  EXPECT_EQ(lastPoint(), Point::AfterReadoutMenu);
}

// The dialog announces a limit of about 8000 characters, so this size has to pass whole; a file of
// 40000 gets the general error message.
TEST_F(ReadDialog, ReadsAndReadsOutEightThousandLetters) {
  const std::string text = capitalLetters(8000);
  writeFile("LONG", text);
  readFileNamed("LONG", "", "\r");
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(st().cipherString.size(), 8000u);
  EXPECT_EQ(st().cipherString.substr(0, 5), "EFGHI");
  EXPECT_TRUE(onScreen("To read from 2 to 10 skips, enter Return, or hit a key."));
}

TEST_F(ReadDialog, ShowingWaitsTheDelayOfTheSpeedBeforeTheReadoutResetsIt) {
  writeFile("CIPHER", "ABCDEF");
  st().diskfileName = "CIPHER";
  st().speed = 3;
  type("\r");
  run(Point::ReadAndShow);
  // Six letters at 60 steps each make 360. Starting at ReadAndShow leaves the speed of 3 in force
  // while the letters are shown.
  EXPECT_EQ(con.delayedSteps(), 6 * 60);
  EXPECT_EQ(st().speed, 0);

  st().speed = 3;
  readFileNamed("CIPHER", "");
  // The steps are a running total, so an unchanged figure means that this second showing added
  // none.
  EXPECT_EQ(con.delayedSteps(), 6 * 60);  // the dialog starts at speed 0
}

struct ReverseCase {
  int count;
  const char* before;
  const char* after;
};

// Only the first `count` cells change places: with 3, "ABCD" becomes "CBAD" and the D stays.
// Counts of 0 and 1 change nothing, and an odd count leaves its middle letter where it is.
TEST_F(ReadDialog, ReverseCipherBufferTurnsTheTypedCellsRound) {
  const ReverseCase cases[] = {{0, "ABC", "ABC"},     {1, "ABC", "ABC"},   {2, "ABC", "BAC"},
                               {3, "ABCD", "CBAD"},   {4, "ABCDE", "DCBAE"},
                               {7, "ABCDEFGH", "GFEDCBAH"}};
  for (const ReverseCase& c : cases) {
    // Cleared for each case, so that no letter of the one before remains and cell 0 starts at
    // zero.
    st().CipherBuffer = {};
    const std::string before = c.before;
    for (std::size_t i = 0; i < before.size(); ++i) {
      st().CipherBuffer[i + 1] = static_cast<float>(before[i]);
    }
    st().letterCount = static_cast<float>(c.count);
    reverseCipherBuffer(prog);
    std::string after;
    for (std::size_t i = 0; i < before.size(); ++i) {
      after += static_cast<char>(st().CipherBuffer[i + 1]);
    }
    EXPECT_EQ(after, c.after) << c.count;
    // Cell 0 lies outside the letters, and a swap that counted from 0 would move a letter into it.
    EXPECT_EQ(st().CipherBuffer[0], 0.0f);
  }
  EXPECT_TRUE(onScreen("Ciphertext reversed is:"));
  EXPECT_EQ(fg(1, 1), 11);
  EXPECT_EQ(con.screen().foreground(), 14);
}

}  // namespace
}  // namespace readout::testing
