/*
 * Checks the title screen character by character and colour by colour, then the two ways out of
 * it. A run without keys stops where the title waits for one, which leaves the finished screen to
 * inspect. The later tests give one key and look at which screen the program reaches.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/readout/session.h"

namespace readout::testing {
namespace {

using TitleScreen = Session;

// Screen rows are compared at their full 80 characters, so stray text after the expected words
// also fails.
std::string pad(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST_F(TitleScreen, RowsAndColoursAsTheUserSeesThem) {
  run();
  ASSERT_TRUE(keysRanOut());
  EXPECT_EQ(lastPoint(), Point::TitleScreen);

  EXPECT_EQ(rowTrimmed(1), "");
  // 21 blanks, 33 characters of text and 26 blanks make up the 80 columns.
  EXPECT_EQ(row(2), std::string(21, ' ') + ">>>     This is VEXLOR.EXE    <<<" + std::string(26, ' '));
  for (int c = 1; c <= 80; ++c) {
    // ASSERT ends the test at the first wrong column instead of reporting the same fault for the
    // whole row.
    ASSERT_EQ(fg(2, c), 14) << c;
    ASSERT_EQ(bg(2, c), 0) << c;
  }
  EXPECT_EQ(rowTrimmed(3), "");
  EXPECT_EQ(bg(3, 1), 1);

  // Entry i belongs on screen row 4 + i, so the 20 entries cover rows 4 to 23. The empty ones
  // stand for blank rows and must stay, or the rows below them shift.
  const char* const text[] = {
      "     This program will print Brevoll's +4 Caesar plaintext for the ciphertext.",
      " Nomenclature: The Ciphertext is the problem to be attacked, usually the",
      " letters/words in a facsimile edition of Quillmere's poems or plays.  The",
      " Plaintext is the readout of the possible solution of the ciphertext.",
      "",
      "     A 21 letter Elizabethan alphabet is used (see below); therefore",
      " characters X, Z, space and all others will be rejected; the letter I will",
      " be substituted for J, and the letter V for U and W. Enter them in either",
      " upper or lower case.  Ciphertext letters may be selected to be skipped",
      " from 2 to 10. These may be repeated or reversed.",
      "",
      "     Brevoll's alphabet is   A B C D E F G H I K L M N O P Q R S T V Y",
      "     The +4 ciphertext is  E F G H I K L M N O P Q R S T V Y A B C D",
      "",
      "     The ciphertext may have no more than 1000 characters.  If you exceed",
      " that, the program will terminate and begin the readout. You may also make",
      " or read a disk file.  Backspace will erase; end entry by pressing Enter.",
      " Only the compiled .EXE program will read or write more than 255 letters.",
      " If you enter more than 252 letters, a diskfile called MYFILE will be created.",
      "",
  };
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(row(4 + i), pad(text[i])) << "row " << 4 + i;
    // Entries 11 and 12 are the two alphabet lines, on rows 15 and 16. Column 6 is used because
    // each non-empty line has begun by then, even with an indent of five.
    const int expectedFg = (i == 11 || i == 12) ? 11 : 14;
    EXPECT_EQ(fg(4 + i, 6), expectedFg) << "row " << 4 + i;
    EXPECT_EQ(bg(4 + i, 6), 1) << "row " << 4 + i;
  }

  EXPECT_EQ(row(24), std::string(22, ' ') + ">>>    To begin, hit a key    <<<" + std::string(25, ' '));
  EXPECT_EQ(fg(24, 1), 14);
  EXPECT_EQ(bg(24, 80), 0);
  // Filling the last column does not move the cursor on at once: the step to the next row is held
  // back and the raw row is still 24.
  EXPECT_TRUE(con.screen().pending());  // after column 80 of row 24
  EXPECT_EQ(con.screen().rawRow(), 24);
}

TEST_F(TitleScreen, FooterOnRowTwentyFive) {
  run();
  const std::string footer = row(25);
  // substr counts from 0 and columns from 1, so substr(2, 17) is columns 3 to 19. The seven pieces
  // add up to 80.
  EXPECT_EQ(footer.substr(0, 2), "  ");
  EXPECT_EQ(footer.substr(2, 17), " More info: hit M");
  EXPECT_EQ(footer.substr(19, 13), std::string(13, ' '));
  EXPECT_EQ(footer.substr(32, 13), " *    *    * ");
  EXPECT_EQ(footer.substr(45, 19), std::string(19, ' '));
  const std::string author = footer.substr(64, 14);
  // These three checks require only that the field of columns 65 to 78 is filled from its first
  // column to its last.
  EXPECT_NE(author.find_first_not_of(' '), std::string::npos);
  EXPECT_NE(author.front(), ' ');
  EXPECT_NE(author.back(), ' ');
  EXPECT_EQ(footer.substr(78), "  ");

  struct Span {
    int from, to, fg, bg;
  };
  // Both ends are inclusive and the spans join without a gap from column 1 to 80. Foreground 31 is
  // 15 plus 16, the blinking form in text mode.
  for (const Span s : {Span{1, 2, 14, 1}, Span{3, 32, 0, 7}, Span{33, 45, 31, 4},
                       Span{46, 78, 0, 7}, Span{79, 80, 14, 1}}) {
    for (int c = s.from; c <= s.to; ++c) {
      EXPECT_EQ(fg(25, c), s.fg) << "column " << c;
      EXPECT_EQ(bg(25, c), s.bg) << "column " << c;
    }
  }
}

TEST_F(TitleScreen, AnyKeyButMLeadsToTheMainChoice) {
  for (const char* key : {" ", "\r", "x", "N"}) {
    keys.type(key);
    // Starts at the title itself, so the one key typed is the answer to it.
    run(Point::TitleScreen);
    ASSERT_TRUE(keysRanOut());
    EXPECT_EQ(lastPoint(), Point::MainChoiceScreen) << key;
    EXPECT_TRUE(onScreen("To read a disk file, enter D:")) << key;
  }
}

TEST_F(TitleScreen, MOpensTheInstructions) {
  for (const char* key : {"M", "m"}) {
    type(key);
    run();
    EXPECT_TRUE(onScreen("In order to prepare a file for use with this program")) << key;
    // The instructions must come straight from the title, without passing the main choice.
    EXPECT_FALSE(visitedPoint(Point::MainChoiceScreen)) << key;
  }
}

}  // namespace
}  // namespace readout::testing
