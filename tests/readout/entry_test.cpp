// The entry screen: the heading, the grid, the counter, folding and refused keys, Backspace,
// Escape, Enter and the limit of 1000 letters.
#include <string>

#include "tests/readout/session.h"

namespace readout::testing {
namespace {

class EntryScreen : public EntrySession {
 protected:
  // The counter on row 1 from column 31, as printNumber leaves it.
  std::string counter() const { return rowTrimmed(1).substr(30); }
  // The grid row 3 after its arrow.
  std::string firstGridRow() const { return rowTrimmed(3).substr(1); }
  int stored(int i) { return static_cast<int>(st().CipherBuffer[static_cast<std::size_t>(i)]); }
};

TEST_F(EntryScreen, HeadingArrowAndCursorBeforeTheFirstKey) {
  enter("");
  EXPECT_TRUE(keysRanOut());
  EXPECT_EQ(rowTrimmed(1), "Number of letters entered are:");
  EXPECT_EQ(fg(1, 1), 11);
  EXPECT_EQ(bg(1, 1), 1);
  EXPECT_EQ(row(2).substr(0, 70),
            "Enter ciphertext:" + std::string(32, ' ') + "(Hit Escape to abort)");
  EXPECT_EQ(fg(2, 1), 11);
  EXPECT_EQ(at(3, 1), '\x1a');
  EXPECT_EQ(fg(3, 1), 14);
  EXPECT_EQ(bg(3, 1), 1);
  EXPECT_EQ(cursorRow(), 3);
  EXPECT_EQ(cursorColumn(), 2);
}

TEST_F(EntryScreen, LettersAreFoldedEchoedAndStoredAsCapitals) {
  enter("abJjUuWwY");
  EXPECT_EQ(firstGridRow(), "ABIIVVVVY");
  const std::string expected = "ABIIVVVVY";
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(stored(i), expected[static_cast<std::size_t>(i - 1)]) << i;
  EXPECT_EQ(st().letterCount, 9);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(fg(3, 2), 14);
  EXPECT_EQ(bg(3, 2), 1);
  EXPECT_EQ(counter(), " 9");
  EXPECT_EQ(fg(1, 32), 15);
  EXPECT_EQ(bg(1, 32), 4);
}

TEST_F(EntryScreen, RefusedKeysOnlyBeepAndKeepThePosition) {
  // X, Z in both cases, a digit, a blank, a brace, a backquote and Tab are refused.
  enter("a" "xXzZ1 {`\t" "b");
  EXPECT_EQ(beeps(), 9);
  EXPECT_EQ(firstGridRow(), "AB");
  EXPECT_EQ(st().letterCount, 2);
  EXPECT_EQ(stored(2), 'B');
}

TEST_F(EntryScreen, AKeyWithoutACharacterCodeIsRefusedWhole) {
  type("a");
  press(72);  // cursor up: 0 and its scan code, which is 'H'
  enter("b");
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(firstGridRow(), "AB");
  EXPECT_EQ(st().letterCount, 2);
}

struct CounterCase {
  const char* keys;
  const char* counter;
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.keys); }

class EntryCounter : public EntryScreen, public ::testing::WithParamInterface<CounterCase> {};

// The counter shows the position of the key being handled: a refused key updates it, Backspace
// does not, and a first Backspace is refused at position 1.
TEST_P(EntryCounter, ShowsThePositionOfTheKeyBeingHandled) {
  enter(GetParam().keys);
  EXPECT_EQ(counter(), GetParam().counter);
}

INSTANTIATE_TEST_SUITE_P(Keys, EntryCounter,
                         ::testing::Values(CounterCase{"\b", " 1"}, CounterCase{"abc", " 3"},
                                           CounterCase{"ab1", " 3"}, CounterCase{"abc\b", " 3"},
                                           CounterCase{"abcd\b\b", " 4"},
                                           CounterCase{"abcd\b\bx", " 3"}));

TEST_F(EntryScreen, BackspaceAtTheStartIsRefusedWithTheBell) {
  enter("\ba");
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(firstGridRow(), "A");
  EXPECT_EQ(st().letterCount, 1);
}

TEST_F(EntryScreen, BackspaceBlanksTheLastLetterAndItsPlaceIsTypedAgain) {
  enter("abc\b\bk");
  EXPECT_EQ(firstGridRow(), "AK");
  EXPECT_EQ(at(3, 4), ' ');
  EXPECT_EQ(st().letterCount, 2);
  EXPECT_EQ(stored(2), 'K');
  EXPECT_EQ(cursorColumn(), 4);
}

TEST_F(EntryScreen, BackspaceFromThePendingCursorAtTheEndOfRowThree) {
  enter(smallLetters(79) + "\b");
  EXPECT_EQ(at(3, 79), smallLetters(79)[77] - 32);
  EXPECT_EQ(at(3, 80), ' ');
  EXPECT_EQ(con.screen().rawRow(), 3);
  EXPECT_EQ(con.screen().rawColumn(), 80);
  EXPECT_FALSE(con.screen().pending());
  EXPECT_EQ(st().letterCount, 78);
}

TEST_F(EntryScreen, TheLetterAfterBackspaceAtTheRowEndTakesTheSamePlace) {
  enter(smallLetters(79) + "\bq");
  EXPECT_EQ(at(3, 80), 'Q');
  EXPECT_EQ(counter(), " 79");
  EXPECT_EQ(stored(79), 'Q');
  EXPECT_EQ(st().letterCount, 79);
}

TEST_F(EntryScreen, GridRowsTakeEightyLettersFromRowFour) {
  enter(smallLetters(161));
  EXPECT_EQ(at(4, 1), smallLetters(80)[79] - 32);     // letter 80
  EXPECT_EQ(at(4, 80), smallLetters(159)[158] - 32);  // letter 159
  EXPECT_EQ(at(5, 1), smallLetters(160)[159] - 32);   // letter 160
  EXPECT_EQ(at(5, 2), smallLetters(161)[160] - 32);   // letter 161
}

TEST_F(EntryScreen, BackspaceAtColumnOneOfALaterRow) {
  enter(smallLetters(80) + "\b");
  EXPECT_EQ(at(4, 1), ' ');
  EXPECT_EQ(cursorRow(), 4);
  EXPECT_EQ(cursorColumn(), 1);
  EXPECT_EQ(st().letterCount, 79);
}

TEST_F(EntryScreen, EnterEndsTheEntryIntoTheSetUpDialog) {
  enter("abcde\r");
  EXPECT_EQ(counter(), " 6");
  ASSERT_GE(visited().size(), 2u);
  EXPECT_EQ(visited()[1], Point::SetupDialog);
  EXPECT_EQ(st().letterCount, 5);
}

TEST_F(EntryScreen, EscapeKeepsTheLettersAndLeavesForTheMenu) {
  enter("abc\x1b");
  ASSERT_GE(visited().size(), 2u);
  EXPECT_EQ(visited()[1], Point::AfterReadoutMenu);
  EXPECT_EQ(st().letterCount, 3);
  EXPECT_EQ(stored(3), 'C');
}

TEST_F(EntryScreen, TheThousandthLetterAsksTheLimitQuestionBelowTheGrid) {
  enter(smallLetters(1000));
  EXPECT_EQ(at(15, 41), smallLetters(1000)[999] - 32);
  EXPECT_EQ(counter(), " 1000");
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(rowTrimmed(16), "Limit of 1000 characters has been reached -- hit RETURN.?");
  EXPECT_EQ(st().letterCount, 1000);
}

class EntryLimitAnswer : public EntryScreen, public ::testing::WithParamInterface<const char*> {};

// Whatever is answered, the set-up dialog follows; above 252 letters it writes MYFILE at once.
TEST_P(EntryLimitAnswer, LeadsToTheSetUpDialogAndMyfile) {
  enter(smallLetters(1000) + GetParam());
  ASSERT_GE(visited().size(), 2u);
  EXPECT_EQ(visited()[1], Point::SetupDialog);
  std::string capitals = smallLetters(1000);
  for (char& c : capitals) c = static_cast<char>(c - 32);
  EXPECT_EQ(readFile("MYFILE"), capitals);
}

INSTANTIATE_TEST_SUITE_P(Answers, EntryLimitAnswer, ::testing::Values("\r", "yes\r"));

}  // namespace
}  // namespace readout::testing
