// The set-up dialog after the entry: the offer of a Diskfile, the reverse question, the footers,
// the letters shown, MYFILE above 252 letters, and the roads through the menu and a read-back.
#include <filesystem>
#include <string>

#include "readout/console/errors.h"
#include "tests/readout/session.h"

namespace readout::testing {
namespace {

class SetupDialog : public EntrySession {
 protected:
  std::optional<int> rowOf(std::string_view text) const {
    const auto at = find(text);
    return at ? std::optional<int>(at->first) : std::nullopt;
  }
};

TEST_F(SetupDialog, OffersADiskfileAfterTheEntry) {
  enter("abc\r");
  EXPECT_TRUE(keysRanOut());
  const auto offer = rowOf("To make a disk file enter M ");
  ASSERT_TRUE(offer);
  EXPECT_EQ(fg(*offer, 1), 14);
  EXPECT_EQ(bg(*offer, 1), 0);
  EXPECT_EQ(rowTrimmed(*offer + 1), "");
  EXPECT_EQ(row(*offer + 2).substr(0, 28), "Otherwise hit return      ? ");
}

TEST_F(SetupDialog, ReverseQuestionWithItsBlinkingKey) {
  enter("abc\r\r");
  const auto question = rowOf("To reverse ciphertext hit D otherwise hit a key for each series.");
  ASSERT_TRUE(question);
  EXPECT_EQ(fg(*question, 1), 10);
  EXPECT_EQ(bg(*question, 1), 1);
  EXPECT_EQ(fg(*question, 27), 30);  // " D " blinks
  EXPECT_EQ(bg(*question, 27), 0);
  EXPECT_EQ(fg(*question, 29), 10);
}

TEST_F(SetupDialog, ShowsTheLettersWithTheFooterAndGoesToTheReadout) {
  enter("abc\r\rk");
  ASSERT_GE(visited().size(), 3u);
  EXPECT_EQ(visited()[1], Point::SetupDialog);
  EXPECT_EQ(visited()[2], Point::ReadoutScreen);
  EXPECT_EQ(rowTrimmed(1), "");
  EXPECT_EQ(rowTrimmed(2), "Ciphertext is:");
  EXPECT_EQ(fg(2, 1), 11);
  EXPECT_EQ(rowTrimmed(3).substr(0, 25), "A B C  3 Letters entered.");
  EXPECT_EQ(fg(3, 1), 14);
  EXPECT_EQ(bg(3, 1), 1);
  EXPECT_EQ(bg(3, 7), 6);  // the count and its line in 14 on 6
  EXPECT_EQ(fg(3, 7), 14);
  EXPECT_EQ(row(25).substr(28, 14), " Hit X to exit");
  EXPECT_EQ(fg(25, 29), 9);
  EXPECT_EQ(bg(25, 29), 0);
  EXPECT_EQ(rowTrimmed(25).size(), 42u);
  EXPECT_FALSE(fileExists("MYFILE"));
}

struct CountCase {
  const char* typed;
  const char* lettersRow;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.typed); }

class SetupDialogCount : public SetupDialog, public ::testing::WithParamInterface<CountCase> {};

// One letter has no "Letters entered." line (and no line end: the readout's heading follows on the
// same row); two show the count with its blanks.
TEST_P(SetupDialogCount, LettersEnteredLine) {
  enter(std::string(GetParam().typed) + "\r\rk");
  EXPECT_EQ(rowTrimmed(3), GetParam().lettersRow);
}

INSTANTIATE_TEST_SUITE_P(Counts, SetupDialogCount,
                         ::testing::Values(CountCase{"a", "A Plaintext, +4 is:"},
                                           CountCase{"ab", "A B  2 Letters entered."},
                                           CountCase{"", "Plaintext, +4 is:"}));

TEST_F(SetupDialog, ReversedLettersWithTheLongerFooter) {
  enter("abc\r\rD");
  EXPECT_EQ(rowTrimmed(2), "Ciphertext reversed is:");
  EXPECT_EQ(rowTrimmed(3), "C B A  3 Letters entered.");
  EXPECT_EQ(row(25).substr(16, 39), " Hit X to exit, ciphertext is reversed.");
  EXPECT_EQ(fg(25, 17), 9);
  EXPECT_EQ(bg(25, 17), 0);
  EXPECT_EQ(static_cast<int>(st().CipherBuffer[1]), 'C');
  EXPECT_EQ(static_cast<int>(st().CipherBuffer[3]), 'A');
}

TEST_F(SetupDialog, MakeFileDialogListsTheFilesAndAsksForAName) {
  writeFile("OLDFILE", "ABC");
  enter("abc\rM\r");
  EXPECT_EQ(rowTrimmed(1), "");
  EXPECT_EQ(rowTrimmed(2),
            "Files on disk are (Limit for compiled program--about 8000 characters):");
  EXPECT_EQ(fg(2, 1), 11);
  EXPECT_EQ(bg(2, 1), 1);
  EXPECT_TRUE(onScreen("OLDFILE"));
  EXPECT_TRUE(onScreen("Bytes free"));
  const auto name = rowOf("             Enter a name for the new disk file");
  ASSERT_TRUE(name);
  EXPECT_EQ(rowTrimmed(*name + 1), "            (maximum of 8 letters, no extension)");
  EXPECT_EQ(rowTrimmed(*name + 2), "");
  EXPECT_EQ(row(*name + 3),
            "CAUTION: If the name you enter exists, it will be ERASED and written over       ");
}

TEST_F(SetupDialog, AnEmptyNameIsRefusedAndTheOfferMadeAgain) {
  writeFile("OLDFILE", "ABC");
  enter("abc\rM\r\r");
  const auto refusal = rowOf("You must enter a name.");
  ASSERT_TRUE(refusal);
  EXPECT_EQ(rowTrimmed(*refusal - 1), "");
  EXPECT_EQ(rowTrimmed(*refusal + 3), "To make a disk file enter M");
  EXPECT_TRUE(keysRanOut());
}

TEST_F(SetupDialog, TheNamedDiskfileHoldsTheLettersWithoutALineEnd) {
  writeFile("OLDFILE", "ABC");
  writeFile("KEEP", "SOMETHING ELSE ENTIRELY");
  enter("abc\rM\r\rm\rKEEP\rk");
  EXPECT_EQ(readFile("KEEP"), "ABC");
  EXPECT_EQ(st().diskfileName, "KEEP");
  EXPECT_TRUE(visitedPoint(Point::ReadoutScreen));
}

TEST_F(SetupDialog, TheDiskfileHoldsTheLettersAsReversed) {
  writeFile("OLDFILE", "ABC");
  enter("abcd\rm\rREV\rd");
  EXPECT_EQ(readFile("REV"), "DCBA");
}

TEST_F(SetupDialog, OnlyMOrSmallMMakesAFile) {
  writeFile("OLDFILE", "ABC");
  enter("abc\rMM\rk");
  EXPECT_TRUE(visitedPoint(Point::ReadoutScreen));
  EXPECT_EQ(st().diskfileName, "");
}

TEST_F(SetupDialog, TheFirstDiskfileOfAnEmptyFolderIsMadeAndKept) {
  // No diskfile yet: the listing is empty, and the letters typed are not lost to "File not found".
  enter("abc\rM\rFIRST\r ");
  EXPECT_EQ(prog.errorNumber, 0);
  EXPECT_FALSE(visitedPoint(Point::FatalError));
  EXPECT_EQ(readFile("FIRST"), "ABC");
}

struct FailedWriteCase {
  const char* name;
  const char* message;
};

void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }

class SetupDialogFailedWrite : public SetupDialog,
                               public ::testing::WithParamInterface<FailedWriteCase> {};

// A diskfile that cannot be written shows why and asks for another name; the letters typed are
// kept and written there.
TEST_P(SetupDialogFailedWrite, ShowsTheErrorAndTakesAnotherName) {
  writeFile("OLDFILE", "ABC");
  enter(std::string("abc\rM\r") + GetParam().name + "\rkGOOD\r");
  EXPECT_TRUE(onScreen(std::string("Diskfile ") + GetParam().name + " not written: " +
                       GetParam().message));
  EXPECT_TRUE(onScreen("Enter another name, or hit Return to go on without a disk file? GOOD"));
  EXPECT_FALSE(visitedPoint(Point::FatalError));
  EXPECT_TRUE(visitedPoint(Point::ReadoutScreen));
  EXPECT_EQ(readFile("GOOD"), "ABC");
  EXPECT_EQ(st().diskfileName, "GOOD");
  EXPECT_FALSE(fileExists(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Errors, SetupDialogFailedWrite,
                         ::testing::Values(FailedWriteCase{"A*", "Bad file name"},
                                           FailedWriteCase{"B|C", "Bad file name"},
                                           FailedWriteCase{"no/such/F", "Path not found"},
                                           FailedWriteCase{"OLDFILE/F", "Path not found"}));

TEST_F(SetupDialog, AFullDiskKeepsTheLetters) {
  if (!fileExists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  writeFile("OLDFILE", "ABC");
  enter("abc\rM\r/dev/full\rkGOOD\r");
  EXPECT_TRUE(onScreen("Diskfile /dev/full not written: Disk full"));
  EXPECT_EQ(readFile("GOOD"), "ABC");
}

TEST_F(SetupDialog, AfterAFailedWriteReturnGoesOnWithoutAFile) {
  writeFile("OLDFILE", "ABC");
  enter("abc\rM\rA*\rk\r");
  EXPECT_TRUE(visitedPoint(Point::ReadoutScreen));
  EXPECT_FALSE(visitedPoint(Point::FatalError));
  EXPECT_EQ(st().diskfileName, "");  // the quit sequence offers no file to erase
  EXPECT_EQ(st().cipherString, "EFG");  // the letters read out
}

TEST_F(SetupDialog, AFolderThatCannotBeListedStillTakesTheName) {
  const std::string kept = (std::filesystem::current_path() / "KEPT").string();
  std::filesystem::create_directory("SUB");
  std::filesystem::current_path("SUB");
  std::filesystem::remove("../SUB");  // the current folder is gone: nothing to list
  enter("abc\rM\r" + kept + "\rk");
  EXPECT_FALSE(visitedPoint(Point::FatalError));
  EXPECT_EQ(readFile(kept), "ABC");
}

TEST_F(SetupDialog, AboveTwoHundredFiftyTwoLettersGoToMyfileWithoutAsking) {
  writeFile("MYFILE", "AN OLDER MYFILE THAT IS REPLACED WITHOUT WARNING, LONGER THAN THE NEW ONE"
                      + std::string(400, 'Z'));
  std::string typed = capitalLetters(253);
  for (char& c : typed) c = static_cast<char>(c + 32);
  enter(typed + "\r");
  EXPECT_EQ(readFile("MYFILE"), capitalLetters(253));
  EXPECT_EQ(st().diskfileName, "MYFILE");
  EXPECT_FALSE(onScreen("To make a disk file enter M"));
  EXPECT_FALSE(onScreen("To reverse ciphertext hit"));
  EXPECT_EQ(rowTrimmed(2), "Diskfile MYFILE has been created");
  ASSERT_GE(visited().size(), 3u);
  EXPECT_EQ(visited()[2], Point::ReadAndShow);
  // readAndShow asks its own reverse question next.
  EXPECT_TRUE(onScreen("To reverse ciphertext enter D, otherwise hit Return"));
}

// MYFILE that cannot be written (a folder holds the name): the letters go to another name and
// are read back from it, or on to the readout without a file.
TEST_F(SetupDialog, AMyfileThatCannotBeWrittenKeepsTheLetters) {
  std::filesystem::create_directory("MYFILE");
  enter(capitalLetters(253) + "\rKEPT\r");
  EXPECT_TRUE(onScreen("Diskfile MYFILE not written: Path/File access error"));
  EXPECT_EQ(readFile("KEPT"), capitalLetters(253));
  EXPECT_TRUE(onScreen("Diskfile KEPT has been created"));
  EXPECT_TRUE(visitedPoint(Point::ReadAndShow));

  resetState(prog);
  enter(capitalLetters(253) + "\r\r");
  EXPECT_FALSE(visitedPoint(Point::ReadAndShow));
  EXPECT_TRUE(visitedPoint(Point::ReadoutScreen));
  EXPECT_EQ(st().diskfileName, "");
  EXPECT_EQ(st().cipherString.size(), 253u);
}

TEST_F(SetupDialog, TwoHundredFiftyTwoLettersStillGetTheDialog) {
  enter(capitalLetters(252) + "\r");
  EXPECT_TRUE(onScreen("To make a disk file enter M "));
}

TEST_F(SetupDialog, EscapeAtOnceThenAgainRunsTheDialogOnNoLetters) {
  enter("\x1b" "A\r\rk");
  EXPECT_TRUE(visitedPoint(Point::AfterReadoutMenu));
  ASSERT_GE(visited().size(), 3u);
  EXPECT_EQ(visited()[2], Point::SetupDialog);
  EXPECT_EQ(st().letterCount, 0);
  EXPECT_EQ(st().cipherString, "");
  EXPECT_TRUE(visitedPoint(Point::ReadoutScreen));
}

TEST_F(SetupDialog, EscapeKeepsTheLettersForAgain) {
  enter("abc\x1b" "a\r");
  EXPECT_TRUE(onScreen("To make a disk file enter M "));
  EXPECT_EQ(st().letterCount, 3);
}

TEST_F(SetupDialog, SecondReversalThroughAgainRestoresTheOrder) {
  // Reverse, leave the readout with X at the series question, then A and reverse again.
  enter("abc\r\rDXa\r\rD");
  EXPECT_EQ(rowTrimmed(2), "Ciphertext reversed is:");
  EXPECT_EQ(rowTrimmed(3), "A B C  3 Letters entered.");
}

// A typed ciphertext, reversed and kept in a Diskfile, then read again with R and an empty
// reverse answer: labelled reversed and shown in the order it was written.
TEST_F(SetupDialog, ReversedDiskfileReadBackIsLabelledReversed) {
  writeFile("OLDFILE", "ABC");
  enter("abcdefghik\rm\rREV\rd" "X" "R\r" "REV\r" "\r");
  EXPECT_EQ(readFile("REV"), "KIHGFEDCBA");
  EXPECT_TRUE(visitedPoint(Point::ReadDialog));
  EXPECT_EQ(rowTrimmed(1), "Ciphertext is reversed");
  EXPECT_EQ(rowTrimmed(2).substr(0, 20), "K I H G F E D C B A ");
  EXPECT_NE(row(25).find("Diskfile is REV reversed."), std::string::npos) << row(25);
}

// After skips 2 to 10 (53 pauses), the tenth series of skip 10 is followed by the reversed note.
TEST_F(SetupDialog, ReversedDiskfileReadBackNotesTheReversalAfterSkipTen) {
  writeFile("OLDFILE", "ABC");
  enter("abcdefghik\rm\rREV\rd" "X" "R\r" "REV\r" "\r" "\r" + std::string(53, ' '));
  const auto note = find("(Ciphertext was reversed.)");
  ASSERT_TRUE(note) << screenText();
  EXPECT_EQ(fg(note->first, note->second), 11);
  EXPECT_TRUE(onScreen("Tenth (10):"));
  EXPECT_EQ(st().skip, 10);
}

}  // namespace
}  // namespace readout::testing
