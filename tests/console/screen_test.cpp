/*
 * Drives a ScreenModel directly and checks its cells, cursor and counters. The screen is 25 rows
 * of 80 columns: rows 1 to 24 scroll as the text area, and row 25 stays put as a footer. Filling
 * column 80 does not wrap at once but leaves a pending cursor, and the next character, line end or
 * cursor move settles what becomes of it. Many of the tests below check how that state meets
 * scrolling, the footer and erasing.
 */
#include "readout/console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/console/trimmed.h"

namespace readout {
namespace {

using testing::trimmed;

// Fills rows 1-24 with "row N" so that scrolling shows in the text.
void labelTextArea(ScreenModel& screen) {
  // Each row is reached by moving the cursor, not by ending lines, since a line end on row 24
  // would scroll "row 1" away.
  for (int row = 1; row <= ScreenModel::kTextRows; ++row) {
    screen.moveCursor(row, 1);
    screen.printText("row " + std::to_string(row));
  }
}

TEST(ScreenModelTest, ColumnEightyLeavesThePendingCursor) {
  ScreenModel screen;
  screen.moveCursor(3, 1);
  screen.printText(std::string(80, 'a'));
  EXPECT_TRUE(screen.pending());
  // While the wrap is pending there are two positions: the reported cursor is already at row 4,
  // column 1, but the raw one stays on the last cell written, row 3, column 80.
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.rawRow(), 3);
  EXPECT_EQ(screen.rawColumn(), 80);
  EXPECT_EQ(trimmed(screen.rowText(4)), "") << "nothing is written on the next row until output comes";

  // This character carries out the wrap first and is then written, so it lands in column 1 and the
  // cursor ends in column 2.
  screen.putChar('b');
  EXPECT_FALSE(screen.pending());
  EXPECT_EQ(screen.cell(4, 1).ch, 'b');
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(ScreenModelTest, LineEndFromThePendingCursorMovesDownOneRowOnly) {
  ScreenModel screen;
  screen.moveCursor(3, 1);
  // The line end completes the pending wrap and adds no second step; otherwise "next" would land
  // on row 5 under an empty row.
  screen.printLine(std::string(80, 'a'));
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), 1);
  screen.printText("next");
  EXPECT_EQ(trimmed(screen.rowText(4)), "next");
}

TEST(ScreenModelTest, MovingTheCursorEndsThePendingState) {
  ScreenModel screen;
  screen.printText(std::string(80, 'a'));
  // The omitted row is taken from the raw position, row 1, not from the reported row 2.
  screen.moveCursor(std::nullopt, 5);
  EXPECT_FALSE(screen.pending());
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 5);
  screen.putChar('x');
  EXPECT_EQ(screen.cell(1, 5).ch, 'x');
}

TEST(ScreenModelTest, MoveCursorKeepsTheOmittedPartAndStaysOnTheScreen) {
  ScreenModel screen;
  screen.moveCursor(7, 9);
  screen.moveCursor(12, std::nullopt);
  EXPECT_EQ(screen.cursorRow(), 12);
  EXPECT_EQ(screen.cursorColumn(), 9);
  // Values off the screen are pulled to the nearest edge: row 0 becomes 1 and column 81 becomes
  // 80, then row 26 becomes 25 and column -3 becomes 1.
  screen.moveCursor(0, 81);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 80);
  screen.moveCursor(26, -3);
  EXPECT_EQ(screen.cursorRow(), 25);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ScreenModelTest, LineEndOnRowTwentyFourScrollsTheTextAreaInTheCurrentColours) {
  ScreenModel screen;
  labelTextArea(screen);
  screen.moveCursor(25, 1);
  screen.printText("footer");
  // The colours change after the labels and footer are written, so the blank row brought in by the
  // scroll can be told from the older cells.
  screen.setColour(14, 1);
  screen.moveCursor(24, 1);
  const auto scrolls = screen.scrollCount();
  screen.lineEnd();

  EXPECT_EQ(screen.scrollCount(), scrolls + 1);
  EXPECT_EQ(trimmed(screen.rowText(1)), "row 2");
  EXPECT_EQ(trimmed(screen.rowText(23)), "row 24");
  EXPECT_EQ(trimmed(screen.rowText(24)), "");
  EXPECT_EQ(screen.cell(24, 40), (Cell{' ', 14, 1}));
  EXPECT_EQ(trimmed(screen.rowText(25)), "footer") << "row 25 is outside the text area";
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ScreenModelTest, CharacterAfterColumnEightyOfRowTwentyFourScrolls) {
  ScreenModel screen;
  labelTextArea(screen);
  screen.moveCursor(24, 1);
  screen.printText(std::string(80, 'a'));
  EXPECT_EQ(screen.cursorRow(), 24) << "the next character goes to row 24 after a scroll";
  // Filling the last cell of row 24 does not scroll yet; the scroll waits for the next character,
  // so a full bottom row can stay in view.
  EXPECT_EQ(screen.scrollCount(), 0u);
  screen.putChar('b');
  EXPECT_EQ(screen.scrollCount(), 1u);
  EXPECT_EQ(screen.rowText(23), std::string(80, 'a'));
  EXPECT_EQ(trimmed(screen.rowText(24)), "b");
}

TEST(ScreenModelTest, CharactersOnRowTwentyFiveNeverScroll) {
  ScreenModel screen;
  labelTextArea(screen);
  screen.moveCursor(25, 29);
  // Columns 29 to 80 are 52 cells, so this text ends exactly at the edge and leaves the wrap
  // pending.
  screen.printText(std::string(52, 'a'));  // to column 80
  EXPECT_TRUE(screen.pending());
  EXPECT_EQ(screen.cursorRow(), 25);
  EXPECT_EQ(screen.cursorColumn(), 1);
  // Row 25 wraps onto itself: b and c overwrite columns 1 and 2 of the same row, and the text area
  // does not move.
  screen.printText("bc");
  EXPECT_EQ(screen.scrollCount(), 0u);
  EXPECT_EQ(screen.rawRow(), 25);
  EXPECT_EQ(screen.rawColumn(), 3);
  EXPECT_EQ(screen.cell(25, 1).ch, 'b');
  EXPECT_EQ(screen.cell(25, 2).ch, 'c');
  EXPECT_EQ(trimmed(screen.rowText(1)), "row 1");
}

TEST(ScreenModelTest, LineEndOnRowTwentyFiveScrollsOnceAndLandsOnRowTwentyFour) {
  for (const bool fromPending : {false, true}) {
    SCOPED_TRACE(fromPending ? "from the pending cursor" : "from the middle of the row");
    ScreenModel screen;
    labelTextArea(screen);
    screen.moveCursor(25, fromPending ? 1 : 29);
    // The pending case needs all 80 columns from column 1; the other stops partway along the row.
    // Both must scroll exactly once.
    const std::string footer = fromPending ? std::string(80, 'f') : "footer";
    screen.printLine(footer);
    EXPECT_EQ(screen.scrollCount(), 1u);
    EXPECT_EQ(trimmed(screen.rowText(1)), "row 2");
    EXPECT_EQ(trimmed(screen.rowText(24)), "");
    // Searched for rather than compared, because in the case that starts at column 29 blanks come
    // before the footer text.
    EXPECT_NE(screen.rowText(25).find(footer), std::string::npos);
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
  }
}

// The title screen's way of filling row 25: its line end lifts the title row from row 3 to 2.
TEST(ScreenModelTest, FooterLineEndLiftsTheTitleRow) {
  ScreenModel screen;
  screen.lineEnd();
  screen.lineEnd();
  // 21 blanks, 33 characters of title and 26 blanks make exactly 80, so the row ends with a
  // pending wrap and the line end after it goes to row 4, not 5.
  screen.printSpaces(21);
  screen.printText(">>>     This is VEXLOR.EXE    <<<");
  screen.printSpaces(26);
  screen.lineEnd();
  screen.moveCursor(25, 3);
  screen.printText("footer");
  screen.printLine("");
  EXPECT_NE(screen.rowText(2).find("This is VEXLOR.EXE"), std::string::npos);
  EXPECT_EQ(trimmed(screen.rowText(3)), "");
}

TEST(ScreenModelTest, PrintSpacesPrintsNModEightyBlanks) {
  struct Case {
    int n;
    int blanks;
  };
  // Whole multiples of 80 print nothing, so 80 and 160 give 0 blanks and 81 gives 1. Negative
  // counts print nothing either.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{79, 79}, Case{80, 0}, Case{81, 1}, Case{160, 0},
                       Case{-1, 0}, Case{-80, 0}}) {
    SCOPED_TRACE(c.n);
    ScreenModel screen;
    // A row full of x makes the printed blanks countable: the index of the first x left is their
    // number.
    screen.printText(std::string(80, 'x'));
    screen.moveCursor(1, 1);
    screen.printSpaces(c.n);
    const std::string row = screen.rowText(1);
    EXPECT_EQ(row.find_first_not_of(' '), static_cast<std::size_t>(c.blanks));
    EXPECT_EQ(screen.cursorColumn(), c.blanks + 1);
  }
}

TEST(ScreenModelTest, ClearingUsesTheCurrentColours) {
  ScreenModel screen;
  labelTextArea(screen);
  screen.moveCursor(25, 1);
  screen.printText("footer");
  screen.setColour(14, 1);
  // The cursor is on row 25 here, so the checks also show that clearing takes it back to the top
  // left while the footer text survives.
  screen.clearTextArea();
  EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 14, 1}));
  EXPECT_EQ(screen.cell(24, 80), (Cell{' ', 14, 1}));
  EXPECT_EQ(trimmed(screen.rowText(25)), "footer");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);

  screen.setColour(9, 0);
  screen.moveCursor(10, 10);
  // Unlike clearTextArea, this wipes row 25 too, in the new colours.
  screen.clearScreen();
  EXPECT_EQ(screen.cell(25, 1), (Cell{' ', 9, 0}));
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(ScreenModelTest, CellsKeepTheColourPairIncludingBlink) {
  ScreenModel screen;
  screen.setColour(30, 0);
  screen.putChar('K');
  screen.setColour(14, 4);
  // Code 26 is stored in a cell like a letter and not acted on as a control code. The later colour
  // change must leave the first cell's pair alone.
  screen.putChar(26);
  EXPECT_EQ(screen.cell(1, 1), (Cell{'K', 30, 0}));
  EXPECT_EQ(screen.cell(1, 2), (Cell{26, 14, 4}));
}

TEST(ScreenModelTest, EraseBackCrossesRowBoundaries) {
  ScreenModel screen;
  screen.moveCursor(5, 79);
  screen.printText("abc");  // a at 79, b at 80, c on row 6
  screen.eraseBack();
  EXPECT_EQ(screen.cell(6, 1).ch, ' ');
  EXPECT_EQ(screen.rawRow(), 6);
  EXPECT_EQ(screen.rawColumn(), 1);
  screen.eraseBack();
  EXPECT_EQ(screen.rawRow(), 5);
  EXPECT_EQ(screen.rawColumn(), 80);
  // The cursor is back in column 80 with no wrap pending, so the next character would go into that
  // column and not onto row 6.
  EXPECT_FALSE(screen.pending());
  EXPECT_EQ(screen.cell(5, 80).ch, ' ');
  EXPECT_EQ(screen.cell(5, 79).ch, 'a');
  EXPECT_EQ(screen.cursorColumn(), 80);

  ScreenModel footer;
  footer.moveCursor(25, 80);
  footer.printText("xy");  // y wraps onto row 25, column 1
  footer.eraseBack();
  // Going back from column 1 of row 25 leads to column 80 of the same row, where x was, and not up
  // to row 24.
  footer.eraseBack();
  EXPECT_EQ(trimmed(footer.rowText(25)), "");
  EXPECT_EQ(footer.rawRow(), 25);
  EXPECT_EQ(footer.rawColumn(), 80);
}

TEST(ScreenModelTest, CountersTellAMirrorWhatChanged) {
  ScreenModel screen;
  auto changes = screen.changeCount();
  screen.putChar('a');
  EXPECT_GT(screen.changeCount(), changes);
  changes = screen.changeCount();
  screen.moveCursor(24, 1);
  // A cursor move changes no cell but still raises the change count, so a mirror that watches the
  // count also learns of it.
  EXPECT_GT(screen.changeCount(), changes);
  screen.lineEnd();
  screen.lineEnd();
  // The cursor stays on row 24 after the first line end, so the second scrolls again.
  EXPECT_EQ(screen.scrollCount(), 2u);
}

}  // namespace
}  // namespace readout
