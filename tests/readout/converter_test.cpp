// The text-file converter on real files: what it keeps of a field, the Diskfile it writes, its
// screens, its three ways out and its errors without a trap.
#include <string>

#include "readout/console/errors.h"
#include "tests/readout/session.h"
#include "tests/support/file_open.h"

namespace readout::testing {
namespace {

// Drives the converter with keys queued by type() before run(); the run goes on until it needs a
// key that was not queued, and the tests then inspect the screen, the files and prog.conv.
class Converter : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    // The first-screen test expects this same pair, 14 on 1, at row 6.
    con.setColour(14, 1);
  }
  // Converts SOURCE into TARGET and stops at "To run again hit A; to exit hit Return.".
  void convert(std::string_view bytes) {
    writeFile("SOURCE", bytes);
    type("SOURCE\r");
    // Answers "(Hit a key)" under the letter count. Without it the T of TARGET would be spent
    // there.
    type(" ");
    type("TARGET\r");
    run(Point::Converter);
  }
  // After the squeezed letters, where the dialog waits for a key.
  void convertUpToTheCount(std::string_view bytes) {
    writeFile("SOURCE", bytes);
    type("SOURCE\r");
    run(Point::Converter);
  }
  // Keeps the row of the match and drops its column; nullopt when the text is not on the screen,
  // so callers assert it before dereferencing.
  std::optional<int> rowOf(std::string_view text) const {
    const auto at = find(text);
    return at ? std::optional<int>(at->first) : std::nullopt;
  }
};

TEST_F(Converter, FirstScreenTextsColoursAndListing) {
  writeFile("PLAY", "\"abc");
  run(Point::Converter);
  // No key was queued, so the run stops at the question for the file name.
  EXPECT_TRUE(keysRanOut());
  EXPECT_EQ(rowTrimmed(1), "");
  EXPECT_EQ(rowTrimmed(2),
            "This file will convert an ASCII file containing spaces, punctuation, etc.");
  EXPECT_EQ(rowTrimmed(3),
            "to a file readable by VEXLOR.EXE. J will be converted to I; W and U will");
  EXPECT_EQ(rowTrimmed(4), "be converted to V, and X and Z will be discarded.");
  EXPECT_EQ(rowTrimmed(5), "Remove all quotation marks AND commas with your word processor.");
  EXPECT_EQ(fg(5, 1), 10);
  EXPECT_EQ(bg(5, 1), 4);
  // Not trimmed at the left: 16 blanks and 29 characters of text make 45, so the text begins at
  // column 17, where the colours are read.
  EXPECT_EQ(row(6).substr(0, 45), "                LIMIT, ABOUT 8000 CHARACTERS.");
  EXPECT_EQ(fg(6, 17), 14);
  EXPECT_EQ(bg(6, 17), 1);
  EXPECT_EQ(rowTrimmed(7), "All letters will be capitalized and output to a new file.");
  EXPECT_EQ(rowTrimmed(8), "Files available are (None with extensions listed):");
  EXPECT_EQ(rowTrimmed(9), "");
  EXPECT_TRUE(onScreen("PLAY"));
  EXPECT_TRUE(onScreen("Bytes free"));
  EXPECT_TRUE(onScreen("Enter name of file to read.? "));
}

TEST_F(Converter, QuotedLineKeepsItsLettersInTheAlphabet) {
  // 22 visible characters plus CR LF make 24, the opening quote not counted. Jump gives IVMP,
  // quick QVICK, Wax VA and zebra EBRA: 4 + 5 + 2 + 4 = 15 letters.
  convertUpToTheCount("\"Jump, quick Wax zebra!\r\n");
  EXPECT_TRUE(onScreen("Diskfile = SOURCE:"));
  const auto heading = rowOf("Ciphertext is:");
  ASSERT_TRUE(heading);
  EXPECT_EQ(fg(*heading, 1), 11);
  // The field runs to the end of the file: its CR LF are among the 24 characters shown and counted.
  EXPECT_EQ(row(*heading + 1).substr(0, 22), "Jump, quick Wax zebra!");
  // The line end is shown as two character cells and does not move the output down, so the count
  // follows on the very next row.
  EXPECT_EQ(at(*heading + 1, 23), '\r');
  EXPECT_EQ(at(*heading + 1, 24), '\n');
  EXPECT_EQ(rowTrimmed(*heading + 2), " 24  Characters.");
  EXPECT_EQ(rowTrimmed(*heading + 3), "IVMPQVICKVAEBRA");
  EXPECT_EQ(rowTrimmed(*heading + 4),
            "= 15 Squeezed and capitalized ciphertext letters converted to");
  EXPECT_EQ(rowTrimmed(*heading + 5), "     Brevoll's 21 letter alphabet. (Hit a key)");
  EXPECT_EQ(prog.conv->lettersKept, 15);
  EXPECT_EQ(prog.conv->charactersNumbered, 24);
  // Despite its name, rawText already holds the folded letters here.
  EXPECT_EQ(prog.conv->rawText, "IVMPQVICKVAEBRA");
}

TEST_F(Converter, WritesTheLettersWithALineEndAndShowsThemReadBack) {
  convert("\"Jump, quick Wax zebra!\r\n");
  EXPECT_EQ(readFile("TARGET"), "IVMPQVICKVAEBRA\r\n");
  EXPECT_EQ(rowTrimmed(2), "Next make a diskfile for the new ASCII ciphetext.");
  EXPECT_EQ(rowTrimmed(4), "Files on disk are:");
  EXPECT_TRUE(onScreen("             Enter a name for the new disk file"));
  EXPECT_TRUE(onScreen("            (maximum of 8 letters, no extension)"));
  // The prompt and "? " run over the end of their row.
  const auto caution = rowOf("CAUTION: If the name you enter exists, it will be ERASED and written over");
  ASSERT_TRUE(caution);
  // The caution fills 73 of the 80 columns. The last seven stay blank, and the question mark comes
  // after three more blanks on the next row.
  EXPECT_EQ(row(*caution).substr(73), std::string(7, ' '));
  EXPECT_EQ(rowTrimmed(*caution + 1), "   ? TARGET");
  const auto contents = rowOf("Contents of new diskfile TARGET is:");
  ASSERT_TRUE(contents);
  EXPECT_EQ(fg(*contents, 1), 10);
  EXPECT_EQ(bg(*contents, 1), 0);
  EXPECT_EQ(rowTrimmed(*contents + 1), "");
  EXPECT_EQ(rowTrimmed(*contents + 2), "IVMPQVICKVAEBRA");
  EXPECT_EQ(fg(*contents + 2, 1), 14);
  EXPECT_EQ(rowTrimmed(*contents + 3), "To run again hit A; to exit hit Return.");
  // The Diskfile was written and then read back; neither use may leave it open.
  EXPECT_FALSE(fileOpen(files));
}

TEST_F(Converter, AnExistingDiskfileIsOverwritten) {
  // These 20 bytes are longer than the new 4, so any old tail left behind would show in the
  // comparison.
  writeFile("TARGET", "OLD LETTERS AND MORE");
  convert("\"ab\r\n");
  EXPECT_EQ(readFile("TARGET"), "AB\r\n");
}

struct FieldCase {
  // Becomes the last part of the test's name, so it must be unique and made of characters
  // GoogleTest accepts there.
  const char* name;
  const char* bytes;
  const char* letters;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// pointers.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class ConverterField : public Converter, public ::testing::WithParamInterface<FieldCase> {};

// What the converter keeps of an input file: its one field, folded into the alphabet.
TEST_P(ConverterField, KeepsTheLettersOfItsOneField) {
  convert(GetParam().bytes);
  EXPECT_EQ(readFile("TARGET"), std::string(GetParam().letters) + "\r\n");
  // The text in memory has no line end; the CR LF belongs to the file alone.
  EXPECT_EQ(prog.conv->squeezedText, GetParam().letters);
}

// An unquoted field ends at a comma or line end, so "abc, def" gives ABC. After an opening quote,
// commas and line ends are passed over until a second quote or the end of the file: one, two and
// thr are kept, ee is not. The whole alphabet gives 24 letters, since x and z go, j becomes a
// second I, and u, v and w give three V's. The literal is split before its final b because a hex
// escape would otherwise take that b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Files, ConverterField,
    ::testing::Values(
        FieldCase{"UnquotedEndsAtTheComma", "abc, def\r\nghi\r\n", "ABC"},
        FieldCase{"UnquotedEndsAtTheLineEnd", "Quill mere\r\nsecond line\r\n", "QVILLMERE"},
        FieldCase{"SecondQuoteEndsTheField", "\"one\r\ntwo\r\nthr\"ee\r\nfour\r\n", "ONETVOTHR"},
        FieldCase{"QuotedRunsAcrossLinesAndCommas", "\"ab,\r\ncd\r\n", "ABCD"},
        FieldCase{"BytesAboveTheLettersAreDropped", "\"a\xc1\xe2[`{~\x7f\x80\xff""b", "AB"},
        FieldCase{"AllOfTheAlphabet", "\"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIIKLMNOPQRSTVVVY"}),
    [](const ::testing::TestParamInfo<FieldCase>& c) { return std::string(c.param.name); });

TEST_F(Converter, AFieldWithoutLettersCountsNone) {
  convertUpToTheCount("\"123 !? ...\r\n");
  EXPECT_TRUE(onScreen("= 0 Squeezed and capitalized ciphertext letters converted to"));
}

TEST_F(Converter, AFieldWithoutLettersGivesAnEmptyDiskfile) {
  convert("\"123 !? ...\r\n");
  EXPECT_EQ(readFile("TARGET"), "\r\n");
  const auto contents = rowOf("Contents of new diskfile TARGET is:");
  ASSERT_TRUE(contents);
  // The row for the letters is still printed, though blank, so the closing prompt keeps its usual
  // distance from the heading.
  EXPECT_EQ(rowTrimmed(*contents + 2), "");
  EXPECT_EQ(rowTrimmed(*contents + 3), "To run again hit A; to exit hit Return.");
}

// The table has a cell for every character a text can hold: nothing is cut or lost.
TEST_F(Converter, TheLongestFieldIsConvertedWhole) {
  std::string text = "\"";
  while (text.size() < 32768) text += "Wax zebra jumps! ";
  // The loop adds 17 characters at a time and overshoots, so the text is cut to the exact limit.
  text.resize(32768);  // the quote and 32767 characters of field
  std::string expected;
  for (std::size_t i = 1; i < text.size(); ++i) {
    // Works out the expected letters without calling normaliseKey. Clearing bit 32 turns 'a' (97)
    // into 'A' (65), while a blank becomes 0 and '!' becomes 1, both below 'A'. Z falls to the
    // upper bound, so X needs a test of its own.
    int u = text[i] & 223;
    if (u < 'A' || u > 'Y' || u == 'X') continue;
    if (u == 'W' || u == 'U') u = 'V';
    if (u == 'J') u = 'I';
    expected += static_cast<char>(u);
  }
  convert(text);
  EXPECT_EQ(prog.conv->charactersNumbered, 32767);
  EXPECT_EQ(prog.conv->lettersKept, static_cast<int>(expected.size()));
  EXPECT_EQ(readFile("TARGET"), expected + "\r\n");
}

TEST_F(Converter, AFieldLongerThanATextCanHoldEndsTheProgram) {
  // 40000 characters exceed the 32767 that the test above converts whole, and the run fails while
  // reading, before any key is asked for at the count.
  convertUpToTheCount("\"" + std::string(40000, 'a'));
  EXPECT_EQ(prog.errorNumber, kOutOfStringSpace);
  EXPECT_TRUE(visitedPoint(Point::FatalError));
}

TEST_F(Converter, AgainStartsOverWithEverythingReset) {
  writeFile("SOURCE", "\"ab\r\n");
  // Set beforehand so that the reset can be seen; an empty name at the end would otherwise prove
  // nothing.
  st().diskfileName = "KEPT";
  // One string answers four prompts: the source name, the key at the count, the target name, and a
  // lower-case a, which is accepted for A.
  type("SOURCE\r TARGET\ra");
  run(Point::Converter);
  ASSERT_GE(visited().size(), 2u);
  EXPECT_EQ(visited()[1], Point::Converter);
  EXPECT_TRUE(prog.conv->sourceName.empty());
  EXPECT_TRUE(st().diskfileName.empty());
  EXPECT_TRUE(onScreen("Enter name of file to read.? "));
  EXPECT_EQ(rowTrimmed(2),
            "This file will convert an ASCII file containing spaces, punctuation, etc.");
}

TEST_F(Converter, ReturnAtTheEndGoesToTheTitleScreenWithEverythingReset) {
  st().diskfileName = "KEPT";
  writeFile("SOURCE", "\"ab\r\n");
  // The last Enter answers the closing prompt; the one before it ends the target name.
  type("SOURCE\r TARGET\r\r");
  run(Point::Converter);
  ASSERT_GE(visited().size(), 2u);
  EXPECT_EQ(visited()[1], Point::TitleScreen);
  EXPECT_TRUE(st().diskfileName.empty());
  EXPECT_TRUE(prog.conv->targetName.empty());
  // Was 2 after converting "ab", so zero shows that the converter's own state was cleared too.
  EXPECT_EQ(prog.conv->lettersKept, 0);
}

// An empty name, of the source or of the target: the bell and a message, then a key goes on.
struct EmptyNameCase {
  const char* name;
  const char* keys;  // up to the empty name's Enter
  const char* message;
  Point next;  // where the key after the message goes, the Diskfile's name forgotten
};

void PrintTo(const EmptyNameCase& c, std::ostream* os) { *os << c.name; }

class ConverterEmptyName : public Converter,
                           public ::testing::WithParamInterface<EmptyNameCase> {};

TEST_P(ConverterEmptyName, IsRefusedWithTheBell) {
  writeFile("SOURCE", "\"ab");
  type(GetParam().keys);
  run(Point::Converter);
  // The keys end with the empty name's Enter, so the run is left waiting at the message, with the
  // bell rung once.
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(onScreen(GetParam().message));
}

TEST_P(ConverterEmptyName, AKeyGoesOnWithoutAFile) {
  writeFile("SOURCE", "\"ab");
  st().diskfileName = "KEPT";
  type(GetParam().keys);
  // The key that the message waits for, which lets the run reach its next point.
  type(" ");
  run(Point::Converter);
  ASSERT_GE(visited().size(), 2u);
  EXPECT_EQ(visited()[1], GetParam().next);
  EXPECT_FALSE(fileExists("TARGET"));
  EXPECT_TRUE(st().diskfileName.empty());
}

// The two refusals lead to different places: an empty source name to StartUp, an empty target name
// to TitleScreen. The blank in the second key string passes the wait at the count.
INSTANTIATE_TEST_SUITE_P(
    Names, ConverterEmptyName,
    ::testing::Values(
        EmptyNameCase{.name = "Source",
                      .keys = "\r",
                      .message = "You must enter a filename. Hit a key and start over.",
                      .next = Point::StartUp},
        EmptyNameCase{.name = "Target",
                      .keys = "SOURCE\r \r",
                      .message = "You must enter a name. Hit a key and start over.",
                      .next = Point::TitleScreen}),
    [](const ::testing::TestParamInfo<EmptyNameCase>& c) { return std::string(c.param.name); });

TEST_F(Converter, AMissingInputFileEndsTheProgram) {
  writeFile("OTHER", "\"ab");
  type("ABSENT\r");
  // Answers "Hit any key to return to system", so that the program can end.
  type(" ");
  run(Point::Converter);
  EXPECT_EQ(prog.errorNumber, kFileNotFound);
  EXPECT_TRUE(visitedPoint(Point::FatalError));
  EXPECT_TRUE(onScreen("File not found"));
  EXPECT_TRUE(onScreen("Hit any key to return to system"));
  EXPECT_TRUE(ended());
}

struct ErrorCase {
  const char* name;
  // nullptr means that no file is written at all, unlike "", which makes an empty one; the two
  // give different errors.
  const char* bytes;
  int error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ConverterInputError : public Converter, public ::testing::WithParamInterface<ErrorCase> {};

// The trap is never installed here: every file error ends the program.
TEST_P(ConverterInputError, EndsTheProgramWithItsNumber) {
  // Keeps the folder from being empty in the case where SOURCE is missing.
  writeFile("OTHER", "x");
  if (GetParam().bytes) writeFile("SOURCE", GetParam().bytes);
  type("SOURCE\r");
  run(Point::Converter);
  EXPECT_EQ(prog.errorNumber, GetParam().error);
  EXPECT_TRUE(visitedPoint(Point::FatalError));
  EXPECT_FALSE(prog.trapInstalled);
}

// Blanks alone count as no field: reading runs off the end just as in an empty file.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ConverterInputError,
    ::testing::Values(ErrorCase{"Missing", nullptr, kFileNotFound},
                      ErrorCase{"Empty", "", kInputPastEndOfFile},
                      ErrorCase{"OnlyBlanks", "   ", kInputPastEndOfFile}),
    [](const ::testing::TestParamInfo<ErrorCase>& c) { return std::string(c.param.name); });

TEST_F(Converter, AnEmptyFolderListsNothingAndAsksForTheFile) {
  run(Point::Converter);
  // Listing an empty folder must not raise an error, since without a trap that would end the
  // program.
  EXPECT_EQ(prog.errorNumber, 0);
  EXPECT_FALSE(visitedPoint(Point::FatalError));
  EXPECT_TRUE(onScreen("Enter name of file to read.? "));
}

TEST_F(Converter, ATargetTheFileSystemRefusesEndsTheProgram) {
  writeFile("SOURCE", "\"ab");
  // The folders in this path do not exist, so the target cannot be created. The test asks for some
  // error and does not fix its number.
  type("SOURCE\r no/such/folder/T\r");
  run(Point::Converter);
  EXPECT_NE(prog.errorNumber, 0);
  EXPECT_TRUE(visitedPoint(Point::FatalError));
}

}  // namespace
}  // namespace readout::testing
