/*
 * Feeds scripted keys to the console's line input and checks both the value returned and the rows
 * left on the screen model. The keys are queued before the call, which takes them up to the
 * carriage return that ends an accepted line. The two table tests give each case a fresh session
 * and queue a good line behind the typed one, because a refused line makes the console ask again.
 * The other tests work on the session in their fixture, where screen and cursor carry over from
 * one call to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "readout/console/console.h"
#include "tests/console/trimmed.h"
#include "tests/support/scripted_keys.h"

namespace readout {
namespace {

using testing::trimmed;

// One scripted session: keys in, the screen model out.
struct Session {
  // The console is constructed from the keys and the display, so they have to come before it.
  ScriptedKeys keys;
  NullDisplay display;
  Console con{keys, display};

  std::string row(int r) const { return trimmed(con.screen().rowText(r)); }
};

// Deriving from Session lets the tests use keys, display, con and row() directly.
struct InputTest : ::testing::Test, Session {};

// A line that is refused is followed by a good one, so that every case ends.
constexpr const char* kGoodText = "ok\r";
constexpr const char* kGoodWhole = "7\r";

TEST(InputFieldTest, TextFieldsAreReadFromTheLine) {
  struct Case {
    const char* typed;
    const char* field;  // nullptr: the line is refused
  };
  // Blanks around a field are dropped and those inside quotes kept. A comma outside quotes, or
  // anything but blanks after the closing quote, refuses the line. A quote that does not open the
  // field is an ordinary character.
  for (const Case& c : {
           Case{"hello", "hello"},
           Case{"", ""},
           Case{"   ", ""},
           Case{"  two words  ", "two words"},
           Case{" D", "D"},
           Case{"\"a, b\"", "a, b"},
           Case{"  \"  padded  \"  ", "  padded  "},
           Case{"\"\"", ""},
           Case{"\"runs to the end, comma", "runs to the end, comma"},
           Case{"mid\"quote", "mid\"quote"},
           Case{"a,b", nullptr},
           Case{"a,", nullptr},
           Case{",", nullptr},
           Case{"\"x\" y", nullptr},
           Case{"\"x\",", nullptr},
       }) {
    SCOPED_TRACE(c.typed);
    Session s;
    s.keys.type(std::string(c.typed) + "\r" + kGoodText);
    const std::string got = s.con.inputField("Name", kText);
    if (c.field == nullptr) {
      EXPECT_EQ(got, "ok");
      // The first prompt is in row 1, so the message falls in row 2 and the repeated prompt in row
      // 3.
      EXPECT_EQ(s.row(2), "Redo from start");
      EXPECT_EQ(s.row(3), "Name? ok");
    } else {
      EXPECT_EQ(got, c.field);
      // The three keys left are 'o', 'k' and the carriage return.
      EXPECT_EQ(s.keys.remaining(), 3u) << "the good line was not needed";
    }
  }
}

TEST(InputFieldTest, WholeNumbersAreReadFromTheLine) {
  enum Outcome { Good, Redo, Overflow };
  struct Case {
    const char* typed;
    Outcome outcome;
    int value;
  };
  // The range is checked after rounding: 32767.4 becomes 32767 and fits, 32767.5 goes to the even
  // 32768 and overflows, while -32768.5 goes to -32768 and still fits. 12D-1 is 1.2, which gives
  // 1.
  for (const Case& c : {
           Case{"", Good, 0},
           Case{"    ", Good, 0},
           Case{"42", Good, 42},
           Case{"  -17  ", Good, -17},
           Case{"+5", Good, 5},
           Case{"007", Good, 7},
           Case{"32767", Good, 32767},
           Case{"-32768", Good, -32768},
           // Fractions are rounded to the nearest, halves to the even neighbour.
           Case{"2.5", Good, 2},
           Case{"3.5", Good, 4},
           Case{"-2.5", Good, -2},
           Case{"0.5", Good, 0},
           Case{".51", Good, 1},
           Case{"2.4", Good, 2},
           Case{"-2.6", Good, -3},
           Case{"32767.4", Good, 32767},
           Case{"-32768.5", Good, -32768},
           Case{"1E3", Good, 1000},
           Case{"1.5e1", Good, 15},
           Case{"12D-1", Good, 1},
           Case{"32768", Overflow, 0},
           Case{"-32769", Overflow, 0},
           Case{"32767.5", Overflow, 0},
           Case{"1E5", Overflow, 0},
           Case{"1E999", Overflow, 0},
           Case{"99999999999999999999", Overflow, 0},
           Case{"abc", Redo, 0},
           Case{"12abc", Redo, 0},
           Case{"1 2", Redo, 0},
           Case{"1,2", Redo, 0},
           Case{"5,", Redo, 0},
           Case{",", Redo, 0},
           Case{"\"5\"", Redo, 0},
           Case{"-", Redo, 0},
           Case{".", Redo, 0},
           Case{"1E", Redo, 0},
       }) {
    SCOPED_TRACE(c.typed);
    Session s;
    s.keys.type(std::string(c.typed) + "\r" + kGoodWhole);
    const int got = s.con.inputField("Speed", kWhole);
    switch (c.outcome) {
      case Good:
        EXPECT_EQ(got, c.value);
        // An empty second row shows that no message was printed and the line was taken at once.
        EXPECT_EQ(s.row(2), "");
        break;
      case Overflow:
        EXPECT_EQ(got, 7);
        // An overflow prints a row of its own before the usual message, so the new prompt is one
        // row lower than after a plain refusal.
        EXPECT_EQ(s.row(2), "Overflow");
        EXPECT_EQ(s.row(3), "Redo from start");
        EXPECT_EQ(s.row(4), "Speed? 7");
        break;
      case Redo:
        EXPECT_EQ(got, 7);
        EXPECT_EQ(s.row(2), "Redo from start");
        EXPECT_EQ(s.row(3), "Speed? 7");
        break;
    }
  }
}

TEST_F(InputTest, AsksAgainUntilTheLineIsGood) {
  keys.type("a,b\rc,d\rdone\r");
  EXPECT_EQ(con.inputField("Again", kText), "done");
  EXPECT_EQ(row(1), "Again? a,b");
  EXPECT_EQ(row(2), "Redo from start");
  EXPECT_EQ(row(3), "Again? c,d");
  EXPECT_EQ(row(4), "Redo from start");
  EXPECT_EQ(row(5), "Again? done");
  // Two refused lines take two rows each and the good one takes row 5, so Enter leaves the cursor
  // in row 6.
  EXPECT_EQ(con.cursorRow(), 6);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(InputTest, InputLineReturnsTheLineAsTyped) {
  keys.type("  a, \"b\"  \r");
  EXPECT_EQ(con.inputLine(" Return:"), "  a, \"b\"  ");
  // The two blanks at the end are missing here only because row() trims them; the returned line
  // has them. Unlike inputField, inputLine adds no "? " to the prompt.
  EXPECT_EQ(row(1), " Return:  a, \"b\"");
  EXPECT_EQ(con.cursorRow(), 2);
}

TEST_F(InputTest, BackspaceAndEscapeEditTheLineAndTheScreen) {
  // The two backspaces take away 'c' and 'b', leaving "a" for the 'd' to follow.
  keys.type("abc\b\bd\r");
  EXPECT_EQ(con.inputLine(">"), "ad");
  EXPECT_EQ(row(1), ">ad");

  keys.type("\b\bxy\r");
  EXPECT_EQ(con.inputLine(">"), "xy") << "Backspace on an empty line leaves the prompt alone";
  EXPECT_EQ(row(2), ">xy");

  keys.type("wrong\x1bright\r");
  EXPECT_EQ(con.inputLine(">"), "right");
  EXPECT_EQ(row(3), ">right");
}

TEST_F(InputTest, BackspaceGoesBackAcrossTheRowBoundary) {
  con.moveCursor(5, 1);
  keys.type("ab\b\bz\r");
  // 'a' lands in column 80 and 'b' in column 1 of row 6, so the second backspace has to climb back
  // to row 5 for 'z' to replace 'a'.
  EXPECT_EQ(con.inputField(std::string(77, 'p'), kText), "z");  // "? " ends in column 79
  EXPECT_EQ(con.screen().cell(5, 80).ch, 'z');
  EXPECT_EQ(row(6), "");
  EXPECT_EQ(con.cursorRow(), 6);
}

TEST_F(InputTest, EscapeErasesALineThatWrapped) {
  // 80 characters fill row 1 and 20 go on in row 2; Escape has to clear both.
  keys.type(std::string(100, 'w') + "\x1bok\r");
  EXPECT_EQ(con.inputLine(""), "ok");
  EXPECT_EQ(row(1), "ok");
  EXPECT_EQ(row(2), "");
}

TEST_F(InputTest, EnterAfterColumnEightyMovesDownOneRow) {
  keys.type(std::string(80, 'x') + "\r");
  EXPECT_EQ(con.inputLine("").size(), 80u);
  // A full row must not count twice: wrapping after column 80 and Enter together move down one
  // row, not two.
  EXPECT_EQ(con.cursorRow(), 2);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(InputTest, KeysWithoutACharacterCodeAndControlCodesAreIgnored) {
  keys.type("a");
  keys.press(72);
  keys.type("\t\x01\x7f");
  keys.press(75);
  keys.type("b\r");
  // 7Fh is kept as a character, while the tab and 01h are dropped. The literal is split because
  // 'b' would otherwise be read as part of the hex escape.
  EXPECT_EQ(con.inputLine(""), "a\x7f" "b");
}

TEST_F(InputTest, ALineHoldsAtMost255Characters) {
  keys.type(std::string(260, 'm') + "\r");
  EXPECT_EQ(con.inputLine(""), std::string(255, 'm'));
  // The 260 - 255 = 5 characters too many each ring the bell; Enter is still accepted on the full
  // line.
  EXPECT_EQ(display.bells, 5);
}

TEST_F(InputTest, TypedCharactersEchoInTheCurrentColours) {
  con.setColour(30, 0);
  keys.type("K\r");
  con.inputLine("");
  EXPECT_EQ(con.screen().cell(1, 1), (Cell{'K', 30, 0}));
}

TEST_F(InputTest, InputOnTheLastRowScrollsTheTextArea) {
  con.printLine("top");
  con.moveCursor(24, 1);
  keys.type("last\r");
  EXPECT_EQ(con.inputField("Q", kText), "last");
  // Enter in row 24 scrolls the text up by one: "top" leaves the screen, the typed line moves to
  // row 23 and the cursor stays in row 24.
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(23), "Q? last");
  EXPECT_EQ(con.cursorRow(), 24);
}

TEST_F(InputTest, TheRestOfASplitKeyIsNotTypedIntoTheLine) {
  keys.press(72);
  keys.type("a\r");
  // waitKey hands out only the first half of the key, a zero character. Were the other half, 72,
  // kept for the next read, it would count as an 'H' and the line would be "Ha".
  EXPECT_EQ(con.waitKey(), std::string(1, '\0'));
  EXPECT_EQ(con.inputLine(""), "a");
}

}  // namespace
}  // namespace readout
