/*
 * Drives a Console from both ends: a ScriptedKeys object supplies the keys, and a RecordingDisplay
 * keeps what the console asked to be shown. Key tests queue presses first and then take them
 * through waitKey, pollKey or awaitKey; a script that runs out throws KeysExhausted, so a wait too
 * many fails the test instead of hanging it. Output tests change the screen and then look at the
 * screen model, the recorded updates or the counters. The number and message functions need no
 * console and are checked from tables of input and expected result.
 */
#include "readout/console/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "readout/console/errors.h"
#include "readout/console/number_format.h"
#include "tests/support/scripted_keys.h"

namespace readout {
namespace {

using namespace std::chrono_literals;

// Remembers what each update showed, to check that the screen was up to date when it mattered.
class RecordingDisplay : public Display {
 public:
  // Row 1 is copied as text at the time of the update, because the ScreenModel passed in goes on
  // changing afterwards.
  struct Update {
    std::string row1;
    bool urgent;
  };
  void update(const ScreenModel& screen, bool urgent) override { updates.push_back({screen.rowText(1), urgent}); }
  void bell() override { ++bells; }
  void suspend() override {}
  void resume() override {}
  std::vector<Update> updates;
  int bells = 0;
};

// The console is built from keys and display, so both must stay declared above it: members are
// constructed in order of declaration.
struct ConsoleTest : ::testing::Test {
  ScriptedKeys keys;
  RecordingDisplay display;
  Console con{keys, display};
};

TEST(FormatNumberTest, PrintsLikeTheProgramsNumbers) {
  struct Case {
    double number;
    const char* text;
  };
  // A number that isn't negative has a blank where the minus would stand, and each text ends in a
  // blank. The zero before the point is dropped, and fractions are rounded to seven digits: 2/3
  // gives .6666667. Whole numbers such as 123456789012 print in full, but 12345678.5 has too many
  // digits for its fraction and turns into 1.234568E+07.
  for (const Case c : {
           Case{0, " 0 "},
           Case{-0.0, " 0 "},
           Case{12, " 12 "},
           Case{-3, "-3 "},
           Case{1000, " 1000 "},
           Case{123456789012.0, " 123456789012 "},  // free disk space in bytes
           Case{1e15, " 1000000000000000 "},
           Case{0.5, " .5 "},
           Case{-2.25, "-2.25 "},
           Case{2.5, " 2.5 "},
           Case{1234.5, " 1234.5 "},
           Case{1.0 / 3, " .3333333 "},
           Case{2.0 / 3, " .6666667 "},
           Case{-1.0 / 8, "-.125 "},
           Case{0.001, " .001 "},
           Case{1e-10, " 1E-10 "},
           Case{12345678.5, " 1.234568E+07 "},
           Case{0.1, " .1 "},
       }) {
    EXPECT_EQ(formatNumber(c.number), c.text) << c.number;
  }
}

TEST(ParseNumberTest, AcceptsOnlyAWholeNumberText) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Digits are needed on at least one side of the point, and an exponent letter needs digits after
  // it, or the whole text is refused. D works as an exponent letter like E, so 2D+2 is 200.
  // Hexadecimal is refused, although strtod would take 0x10.
  for (const Case& c : {
           Case{"42", 42.0},
           Case{"+7", 7.0},
           Case{"-7", -7.0},
           Case{"2.5", 2.5},
           Case{".5", 0.5},
           Case{"5.", 5.0},
           Case{"1E3", 1000.0},
           Case{"1e-2", 0.01},
           Case{"2D+2", 200.0},
           Case{"", std::nullopt},
           Case{"-", std::nullopt},
           Case{".", std::nullopt},
           Case{"E5", std::nullopt},
           Case{"1E", std::nullopt},
           Case{"1E+", std::nullopt},
           Case{"12abc", std::nullopt},
           Case{"1 2", std::nullopt},
           Case{"--1", std::nullopt},
           Case{"0x10", std::nullopt},
       }) {
    EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
  }
  // A number out of range is still a number: too large gives infinity with its sign, too small
  // gives zero, and neither gives nullopt.
  EXPECT_EQ(parseNumber("1E999"), HUGE_VAL);
  EXPECT_EQ(parseNumber("-1E999"), -HUGE_VAL);
  EXPECT_EQ(parseNumber("1E-999"), 0.0);
}

TEST(ErrorMessageTest, EveryNumberHasItsMessage) {
  struct Case {
    int number;
    const char* message;
  };
  // Numbers without a message of their own, zero and negative ones included, must give the
  // fallback text.
  for (const Case c : {
           Case{5, "Illegal function call"},   Case{7, "Out of memory"},
           Case{14, "Out of string space"},    Case{52, "Bad file name or number"},
           Case{53, "File not found"},         Case{54, "Bad file mode"},
           Case{58, "File already exists"},    Case{61, "Disk full"},
           Case{62, "Input past end of file"}, Case{64, "Bad file name"},
           Case{70, "Permission denied"},      Case{71, "Disk not ready"},
           Case{74, "Rename across disks"},    Case{75, "Path/File access error"},
           Case{76, "Path not found"},         Case{0, "Unprintable error"},
           Case{99, "Unprintable error"},      Case{-1, "Unprintable error"},
       }) {
    EXPECT_EQ(errorMessage(c.number), c.message) << c.number;
  }
}

TEST_F(ConsoleTest, PrintNumberWritesAtTheCursor) {
  con.printText("Total");
  con.printNumber(17);
  con.printText("letters");
  // Total fills columns 1 to 5 and the number columns 6 to 9 with its blanks, which leaves six of
  // the fifteen columns for "letter".
  EXPECT_EQ(con.screen().rowText(1).substr(0, 15), "Total 17 letter");
}

TEST_F(ConsoleTest, SetTextModeStartsGreyOnBlackOnAClearScreen) {
  // Another colour and some text come first, so that the checks below fail if setTextMode leaves
  // either behind.
  con.setColour(14, 1);
  con.printText("old");
  con.setTextMode();
  EXPECT_EQ(con.screen().foreground(), 7);
  EXPECT_EQ(con.screen().background(), 0);
  EXPECT_EQ(con.screen().cell(1, 1), (Cell{' ', 7, 0}));
  EXPECT_EQ(con.screen().cell(25, 80), (Cell{' ', 7, 0}));
  EXPECT_EQ(con.cursorRow(), 1);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(ConsoleTest, KeyWithoutACodeComesInTwoCallsOfWaitKey) {
  keys.press(72);
  keys.type("a");
  // Scan code 72 is 0x48. The first call returns only the zero byte and the second the scan code,
  // before the next key is taken.
  EXPECT_EQ(con.waitKey(), std::string(1, '\0'));
  EXPECT_EQ(con.waitKey(), std::string(1, '\x48'));
  EXPECT_EQ(con.waitKey(), "a");
  EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(ConsoleTest, PollKeyPassesKeysThroughAsTheyCome) {
  keys.idle();
  keys.press(59);
  keys.type("x");
  EXPECT_EQ(con.pollKey(), "");
  // Unlike waitKey, pollKey hands over both bytes in one string; 59 is 0x3b. An idle poll gave the
  // empty string above.
  EXPECT_EQ(con.pollKey(), (std::string{'\0', '\x3b'}));
  EXPECT_EQ(con.pollKey(), "x");
}

TEST_F(ConsoleTest, PollKeyGivesTheRestOfAKeySplitByWaitKey) {
  keys.press(80);
  EXPECT_EQ(con.waitKey(), std::string(1, '\0'));
  con.awaitKey();  // the scan code is already waiting: no key is taken from the source
  EXPECT_EQ(con.pollKey(), std::string(1, '\x50'));
}

TEST_F(ConsoleTest, AnExhaustedScriptEndsTheSession) {
  EXPECT_THROW(con.waitKey(), KeysExhausted);
  EXPECT_THROW(con.pollKey(), KeysExhausted);
  EXPECT_THROW(con.awaitKey(), KeysExhausted);
  keys.idle(2);
  EXPECT_THROW(con.waitKey(), KeysExhausted) << "idle polls are no keys";
}

TEST_F(ConsoleTest, TheScreenIsShownBeforeWaitingForAKey) {
  keys.type("k");
  con.printText("Hit a key");
  // Drops the update made by printText, so that whatever is found below comes from waitKey itself.
  display.updates.clear();
  EXPECT_EQ(con.waitKey(), "k");
  ASSERT_FALSE(display.updates.empty());
  EXPECT_TRUE(display.updates.back().urgent);
  EXPECT_EQ(display.updates.back().row1.substr(0, 9), "Hit a key");
}

TEST_F(ConsoleTest, PrintingKeepsTheDisplayInStepWithoutForcingIt) {
  con.printText("abc");
  con.printLine("def");
  con.printSpaces(3);
  con.printNumber(1);
  con.moveCursor(2, 2);
  // One update for each of the five calls, moveCursor included, though it writes no text.
  ASSERT_EQ(display.updates.size(), 5u);
  for (const auto& update : display.updates) EXPECT_FALSE(update.urgent);
  EXPECT_EQ(display.updates[0].row1.substr(0, 3), "abc");
}

TEST_F(ConsoleTest, AwaitKeyShowsTheScreenAndLeavesTheKey) {
  keys.type("q");
  con.printText("waiting");
  con.awaitKey();
  ASSERT_FALSE(display.updates.empty());
  EXPECT_TRUE(display.updates.back().urgent);
  EXPECT_EQ(keys.remaining(), 1u);
}

TEST_F(ConsoleTest, BeepRingsTheBellAndCounts) {
  con.beep();
  con.beep();
  EXPECT_EQ(display.bells, 2);
  EXPECT_EQ(con.beeps(), 2);
  EXPECT_EQ(con.screen().rowText(1), std::string(80, ' ')) << "the bell writes nothing";
}

TEST_F(ConsoleTest, DelayStepsCountsOnlyRealSteps) {
  con.setStepLength(0ns);
  // Zero and negative counts must neither add to the total nor lower it.
  con.delaySteps(0);
  con.delaySteps(-4);
  EXPECT_EQ(con.delayedSteps(), 0);
  con.delaySteps(1000);
  con.delaySteps(5);
  EXPECT_EQ(con.delayedSteps(), 1005);
}

TEST_F(ConsoleTest, DelayStepsSleepsTheirLengthAndKeepsTheDisplayUpdated) {
  con.setStepLength(1ms);
  con.printText("slow");
  display.updates.clear();
  const auto start = std::chrono::steady_clock::now();
  con.delaySteps(50);
  // Only a lower bound is checked, since a sleep may last longer than asked. Two or more updates
  // show that the display is also served during the delay.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
  EXPECT_GE(display.updates.size(), 2u);
  for (const auto& update : display.updates) EXPECT_EQ(update.row1.substr(0, 4), "slow");
}

}  // namespace
}  // namespace readout
