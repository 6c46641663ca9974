// The instructions screen reached with M from the title screen: its rows and colours, and where
// each key leads.
#include <filesystem>
#include <string>

#include "tests/readout/session.h"

namespace readout::testing {
namespace {

// Queues all keys before the run. The instructions screen has no entry of its own in visited():
// the title screen is at index 0 and the place the key leads to at index 1.
class Instructions : public Session {
 protected:
  // M at the title screen, then `keys` on the instructions screen.
  void showThenPress(std::string_view keysOnScreen) {
    type("M");
    type(keysOnScreen);
    run(Point::TitleScreen);
  }
};

// One expected row. The text is compared after trimming the right end, so leading blanks count and
// trailing ones do not; the colours are sampled at column 2.
struct RowCase {
  int row;
  const char* text;
  int fg, bg;
};

// googletest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// RowCase. Without it a failing case would be named by a dump of the struct's bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << "row " << c.row; }

class InstructionsRow : public Instructions, public ::testing::WithParamInterface<RowCase> {};

TEST_P(InstructionsRow, TextAndColours) {
  // With no key after M the run stops while the screen is still up, which is what lets its rows be
  // read.
  showThenPress("");
  EXPECT_TRUE(keysRanOut());
  const RowCase& c = GetParam();
  EXPECT_EQ(rowTrimmed(c.row), c.text);
  EXPECT_EQ(fg(c.row, 2), c.fg);
  EXPECT_EQ(bg(c.row, 2), c.bg);
}

// Rows 12, 13 and 16 to 19 are missing here because the two tests that follow look at them in
// their own way. Only rows 8 and 9 have background 4.
INSTANTIATE_TEST_SUITE_P(
    Screen, InstructionsRow,
    ::testing::Values(
        RowCase{1, "", 14, 1},
        RowCase{2, "     In order to prepare a file for use with this program, do the following:", 14, 1},
        RowCase{3, "1. With your word processor SAVE your 'Quillmere' file as an ASCII file.", 14, 1},
        RowCase{4, "2. Stage directions and the character's names (both in italics in the", 14, 1},
        RowCase{5, "   original) should be erased. Using 'find and replace,' do the following:", 14, 1},
        RowCase{6, "3. Remove quotation marks AND commas. Put ONE quotation mark AT THE BEGINNING.", 14, 1},
        RowCase{7, "4. Save the result as an ASCII file. This can then be processed by LETTRIFY.", 14, 1},
        RowCase{8, "     In contemporary editions the printing of the INITIAL capital letters", 14, 4},
        RowCase{9, " has usually been accurately preserved, and these may be taken as reliable.", 14, 4},
        RowCase{10, "     However the spelling in most Quillmere texts has been modernized,", 14, 1},
        RowCase{11, " so the results may be doubtful.  There are several facsimile editions", 14, 1},
        RowCase{14, " There are also facsimiles of the early quarto editions of the plays and", 14, 1},
        RowCase{15, " poems. With these you can check your own copy; most good libraries", 14, 1},
        RowCase{20, "", 14, 1},
        RowCase{21, " To run LETTRIFY program hit A, otherwise hit return.", 14, 1},
        RowCase{22, " To view an index of occurrences of Brevoll's name, hit B, otherwise hit return.", 14, 1},
        RowCase{23, " (To select B, the file ZEPHLO.EXE must be on this directory.)", 14, 1}));

TEST_F(Instructions, TheRedLinesEndWithTheirBlankAndTheEditionLinesFollow) {
  showThenPress("");
  // substr() counts from 0 and the screen from 1: offset 72 is column 73, the last "s" of
  // "letters", and the blank after it is column 74.
  EXPECT_EQ(row(8).substr(72, 2), "s ");
  EXPECT_EQ(bg(8, 74), 4);  // the trailing blank is printed in red too
  // These rows are matched by a fragment only, together with the blank each has in column 1.
  EXPECT_NE(rowTrimmed(12).find("1623 Folio"), std::string::npos);
  EXPECT_NE(rowTrimmed(13).find("Harrowgate Press"), std::string::npos);
  EXPECT_NE(rowTrimmed(16).find("copier"), std::string::npos);
  for (int r : {12, 13, 16}) EXPECT_EQ(at(r, 1), ' ') << r;
}

// Columns 1 to 51 are compared with their padding, and column 52 must be filled on all three rows,
// so the block keeps a common left edge. On row 17, 28 blanks, 13 characters and 10 blanks make
// the 51.
TEST_F(Instructions, GoodHuntingVersionAndTheAuthorBlockInOneColumn) {
  showThenPress("");
  EXPECT_EQ(row(17).substr(0, 51), "                            Good hunting." + std::string(10, ' '));
  EXPECT_EQ(row(18).substr(0, 51), " Version 2.4, 3/26/92" + std::string(30, ' '));
  // Offset 34 with length 17 covers columns 35 to 51; what stands further left on this row is not
  // checked.
  EXPECT_EQ(row(19).substr(34, 17), std::string(17, ' '));
  for (int r : {17, 18, 19}) EXPECT_NE(at(r, 52), ' ') << r;
  EXPECT_EQ(cursorRow(), 24);
}

struct KeyCase {
  const char* key;
  Point next;
};

// PrintToString quotes and escapes the key, so Return appears as \r in a message instead of moving
// the cursor.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.key); }

class InstructionsKey : public Instructions, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InstructionsKey, LeadsOn) {
  showThenPress(GetParam().key);
  // Stops the test before index 1 is read from a list that is too short.
  ASSERT_GE(visited().size(), 2u);
  EXPECT_EQ(visited()[1], GetParam().next) << GetParam().key;
}

// Return, "q" and "M" stand for keys with no meaning of their own here; M does not open the
// instructions a second time. A, B and X work in both cases.
INSTANTIATE_TEST_SUITE_P(
    Keys, InstructionsKey,
    ::testing::Values(KeyCase{"\r", Point::MainChoiceScreen}, KeyCase{"q", Point::MainChoiceScreen},
                      KeyCase{"M", Point::MainChoiceScreen}, KeyCase{"A", Point::Converter},
                      KeyCase{"a", Point::Converter}, KeyCase{"B", Point::IndexProgram},
                      KeyCase{"b", Point::IndexProgram}, KeyCase{"X", Point::AfterReadoutMenu},
                      KeyCase{"x", Point::AfterReadoutMenu}));

TEST_F(Instructions, ReturnClearsTheScreenForTheMainChoice) {
  showThenPress("\r");
  // LETTRIFY is named on rows 7 and 21 of the instructions, so its absence shows that they were
  // cleared away.
  EXPECT_FALSE(onScreen("LETTRIFY"));
  EXPECT_TRUE(onScreen("To read a disk file, enter D:"));
}

TEST_F(Instructions, AStartsTheConverterWithEverythingReset) {
  writeFile("PLAY", "\"abc");
  // Both fields get values that differ from the reset state, otherwise the checks below would pass
  // without any reset.
  st().diskfileName = "KEPT";
  st().letterCount = 5;
  showThenPress("A");
  EXPECT_TRUE(st().diskfileName.empty());
  EXPECT_EQ(st().letterCount, 0);
  EXPECT_EQ(rowTrimmed(2),
            "This file will convert an ASCII file containing spaces, punctuation, etc.");
  EXPECT_TRUE(onScreen("Enter name of file to read.? "));
}

TEST_F(Instructions, XLeavesForTheAfterReadoutMenu) {
  showThenPress("x");
  EXPECT_TRUE(onScreen("To quit enter X, or to start over enter S."));
  EXPECT_TRUE(onScreen("LETTRIFY"));  // the X test does not clear the screen
}

class InstructionsIndex : public Instructions {
 protected:
  void placeIndexProgram() {
    namespace fs = std::filesystem;
    // copy_file without options throws if the target exists, so this can be called once per
    // folder. The permissions are added to those copied, which gives the owner the right to run
    // it.
    fs::copy_file(fs::path(SOURCE_DIR) / "tests/fixtures/ZEPHLO", "ZEPHLO");
    fs::permissions("ZEPHLO", fs::perms::owner_all, fs::perm_options::add);
  }
};

// The way back passes StartUp, yet the name survives: unlike A, B resets nothing.
TEST_F(InstructionsIndex, BRunsZephloAndComesBackToTheTitleScreenKeepingTheDiskfileName) {
  placeIndexProgram();
  st().diskfileName = "KEEP";
  showThenPress("b");
  EXPECT_EQ(readFile("ZEPHLO.RAN"), "ZEPHLO ran\n");
  const std::vector<Point> expected = {Point::TitleScreen, Point::IndexProgram, Point::StartUp,
                                       Point::TitleScreen};
  EXPECT_EQ(visited(), expected);
  EXPECT_TRUE(onScreen("This is VEXLOR.EXE"));
  EXPECT_EQ(st().diskfileName, "KEEP");
}

// The run takes the same way back as after a successful start. ZEPHLO.RAN is left by the program
// when it runs, so its absence proves that nothing was started.
TEST_F(InstructionsIndex, AMissingZephloAlsoComesBackToTheTitleScreen) {
  st().diskfileName = "KEEP";
  showThenPress("B ");  // the space for the command processor's notice
  EXPECT_FALSE(fileExists("ZEPHLO.RAN"));
  EXPECT_TRUE(visitedPoint(Point::StartUp));
  EXPECT_FALSE(visitedPoint(Point::FatalError));
  EXPECT_TRUE(onScreen("This is VEXLOR.EXE"));
  EXPECT_EQ(st().diskfileName, "KEEP");
}

}  // namespace
}  // namespace readout::testing
