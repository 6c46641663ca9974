/*
 * Runs the quit sequence and checks both the screen and the files left on disk. With a diskfile
 * name set, it offers to erase the file, then to rename it, and then ends the program; with no
 * name both offers are left out. A new name that is already taken leads back to the rename offer
 * if the error trap is installed, and ends the program with code 1 if it is not. Typed letters
 * still in the buffer are shown before the program ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/readout/session.h"

namespace readout::testing {
namespace {

class Quit : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    clearInTextColours();
  }
  // Sets only the name in the state; the file itself has to be written by the test. The script's
  // first key answers the erase offer, the next the rename offer, and a new name with Return
  // follows.
  void quitWith(const std::string& name, std::string_view script) {
    st().diskfileName = name;
    type(script);
    run(Point::QuitSequence);
  }
  // Screen rows start at 1, so 0 can stand for "not found"; callers check for it before they use
  // neighbouring rows.
  int rowOf(std::string_view text) const {
    const auto at = find(text);
    return at ? at->first : 0;
  }
};

constexpr char kErase[] = "To erase the file -KEEPME- hit X, otherwise hit RETURN";
constexpr char kRename[] = "To rename the file -KEEPME- hit X, otherwise hit RETURN";

TEST_F(Quit, ReportsTheLastFileAndKeepsItWhenBothOffersAreDeclined) {
  writeFile("KEEPME", "ABCDE");
  // The space declines the erase offer, where X is needed to act. At the rename offer a space
  // would accept, so that one is declined with Return.
  quitWith("KEEPME", " \r");
  ASSERT_TRUE(ended());
  EXPECT_EQ(exitCode(), 0);
  EXPECT_EQ(rowTrimmed(3), "Last file made or read was KEEPME");
  EXPECT_EQ(fg(3, 1), 11);
  EXPECT_EQ(rowTrimmed(5), kErase);
  EXPECT_EQ(fg(5, 1), 14);
  EXPECT_EQ(bg(5, 1), 4);
  EXPECT_EQ(rowTrimmed(6), "");
  EXPECT_EQ(rowTrimmed(7), kRename);
  EXPECT_EQ(rowTrimmed(8), "");
  EXPECT_EQ(rowTrimmed(9), "VEXLOR.EXE terminated.");
  EXPECT_EQ(fg(9, 1), 14);
  EXPECT_EQ(bg(9, 1), 6);
  // The closing message has background 6, but the colours left set after it are 14 on 1.
  EXPECT_EQ(con.screen().foreground(), 14);
  EXPECT_EQ(con.screen().background(), 1);
  EXPECT_EQ(readFile("KEEPME"), "ABCDE");
}

TEST_F(Quit, XAtTheEraseOfferDeletesTheFileAndSkipsTheRenameOffer) {
  for (const char* key : {"X", "x"}) {
    // Written again on each pass, because the pass before has erased it.
    writeFile("KEEPME", "ABCDE");
    con.clearScreen();
    quitWith("KEEPME", key);
    ASSERT_TRUE(ended()) << key;
    EXPECT_FALSE(fileExists("KEEPME")) << key;
    EXPECT_EQ(rowTrimmed(8), " Diskfile KEEPME erased.");
    EXPECT_FALSE(onScreen("To rename the file"));
    EXPECT_TRUE(onScreen("VEXLOR.EXE terminated."));
  }
}

TEST_F(Quit, AnyKeyButEnterAtTheRenameOfferRenames) {
  for (const char* key : {"x", "N", " ", "\x1b"}) {
    writeFile("KEEPME", "ABCDE");
    con.clearScreen();
    quitWith("KEEPME", std::string(" ") + key + "NEW NAME\r");
    // Printed as a number, since Escape has no visible character.
    ASSERT_TRUE(ended()) << int{key[0]};
    const int offer = rowOf(kRename);
    ASSERT_GT(offer, 0);
    EXPECT_EQ(rowTrimmed(offer + 1), "Enter new name.");
    EXPECT_EQ(fg(offer + 1, 1), 14);
    EXPECT_EQ(bg(offer + 1, 1), 1);
    EXPECT_EQ(rowTrimmed(offer + 2), "NEW NAME");  // the whole line, no "? "
    EXPECT_EQ(rowTrimmed(offer + 3), "");
    EXPECT_EQ(rowTrimmed(offer + 4), "File renamed NEW NAME");
    EXPECT_EQ(readFile("NEW NAME"), "ABCDE");
    EXPECT_FALSE(fileExists("KEEPME"));
    // The state keeps the old name after a rename.
    EXPECT_EQ(st().diskfileName, "KEEPME");
    // The next pass renames to the same name, which would be refused if the file were still there.
    std::filesystem::remove("NEW NAME");
  }
}

// Goes through the read dialog because a name entered there installs the trap, and the return to
// the offer depends on it.
TEST_F(Quit, AnExistingNameAfterReadingAFileReturnsToTheRenameOffer) {
  writeFile("KEEPME", "ABCDE");
  writeFile("TAKEN", "QRS");
  type("D\r");         // main choice
  type("KEEPME\r\r");  // the read dialog, forwards
  type("x");           // no series: the menu
  type("X\r\r");       // quit, confirmed
  type(" ");           // keep the file
  type("xTAKEN\r");    // rename onto an existing name
  type("\r");          // the offer again: no
  run(Point::MainChoiceScreen);
  ASSERT_TRUE(ended());
  EXPECT_EQ(exitCode(), 0);
  const int error = rowOf("Error--you entered an existing file name.");
  ASSERT_GT(error, 0);
  EXPECT_EQ(rowTrimmed(error - 1), "");
  EXPECT_EQ(rowTrimmed(error + 1), kRename);
  EXPECT_TRUE(onScreen("VEXLOR.EXE terminated."));
  // The error has been dealt with completely: its number is back to 0, the refused name is dropped
  // and the trap still stands for a further try.
  EXPECT_TRUE(prog.trapInstalled);
  EXPECT_EQ(prog.errorNumber, 0);
  EXPECT_EQ(prog.dlg.newName, "");
  EXPECT_EQ(readFile("KEEPME"), "ABCDE");
  EXPECT_EQ(readFile("TAKEN"), "QRS");
}

TEST_F(Quit, TheRenameOfferCanBeRetriedUntilANameIsFree) {
  writeFile("KEEPME", "ABCDE");
  writeFile("TAKEN", "QRS");
  onError(prog);
  // The leading space declines erasing once. A refused name returns to the rename offer and not to
  // the erase offer, so each try begins with its own x.
  quitWith("KEEPME", " xTAKEN\rxTAKEN\rxFREE\r");
  ASSERT_TRUE(ended());
  EXPECT_EQ(readFile("FREE"), "ABCDE");
  EXPECT_EQ(readFile("TAKEN"), "QRS");
  EXPECT_TRUE(onScreen("File renamed FREE"));
}

TEST_F(Quit, AnExistingNameWithoutTheTrapEndsTheProgram) {
  writeFile("KEEPME", "ABCDE");
  writeFile("TAKEN", "QRS");
  // The last space answers the wait for a key that comes before the program ends with an error.
  quitWith("KEEPME", " xTAKEN\r ");
  ASSERT_TRUE(ended());
  EXPECT_EQ(exitCode(), 1);
  EXPECT_TRUE(onScreen("File already exists"));
  EXPECT_TRUE(onScreen("Hit any key to return to system"));
  EXPECT_FALSE(onScreen("VEXLOR.EXE terminated."));
  EXPECT_TRUE(fileExists("KEEPME"));
}

// The script is empty because nothing is asked. The closing message moves up to row 3, from row 9
// when both offers are shown.
TEST_F(Quit, NoDiskfileNameMeansNoOffers) {
  quitWith("", "");
  ASSERT_TRUE(ended());
  EXPECT_EQ(rowTrimmed(2), "");
  EXPECT_EQ(rowTrimmed(3), "VEXLOR.EXE terminated.");
  EXPECT_FALSE(onScreen("To erase"));
}

TEST_F(Quit, TheTypedLettersAreShownWithTheirCount) {
  const std::string letters = "ABCNB";
  for (std::size_t i = 0; i < letters.size(); ++i) {
    // Letters are stored as character codes from cell 1 on; cell 0 holds none.
    st().CipherBuffer[i + 1] = static_cast<float>(letters[i]);
  }
  st().letterCount = 5;
  quitWith("", "");
  EXPECT_EQ(rowTrimmed(3), "A B C N B (Last 5 letters)");
  EXPECT_EQ(fg(3, 1), 14);
  // Letter n stands in column 2n - 1, so the fifth is in column 9 and the bracket opens in column
  // 11, where the colour changes.
  EXPECT_EQ(fg(3, 11), 11);
  EXPECT_EQ(rowTrimmed(5), "VEXLOR.EXE terminated.");
}

// One letter gives the same screen as no letters, so the closing message stays on row 3.
TEST_F(Quit, ASingleLetterIsNotShown) {
  st().CipherBuffer[1] = 'A';
  st().letterCount = 1;
  quitWith("", "");
  EXPECT_EQ(rowTrimmed(3), "VEXLOR.EXE terminated.");
}

TEST_F(Quit, ErasingAFileThatHasGoneIsAnError) {
  onError(prog);
  quitWith("GONE", "X");
  EXPECT_TRUE(onScreen("The file GONE was not found, so enter a corrected file name."));
  EXPECT_EQ(lastPoint(), Point::HandleError);

  // Takes the trap down, so the same missing file now ends the program; the second script has a
  // space for its wait.
  resetState(prog);
  con.clearScreen();
  quitWith("GONE", "X ");
  ASSERT_TRUE(ended());
  EXPECT_TRUE(onScreen("File not found"));
  EXPECT_EQ(exitCode(), 1);
}

// A name with wildcards erases every file it matches, as DOS's erase does.
TEST_F(Quit, ErasingANameWithWildcardsDeletesEveryMatch) {
  // "A*" is also a real file here, and the pattern matches its own name. A.TXT is kept because the
  // pattern has no extension, and B1 because of its first letter.
  for (const char* name : {"A*", "A1", "AB2", "B1", "A.TXT"}) writeFile(name, "ABC");
  quitWith("A*", "X ");
  ASSERT_TRUE(ended());
  EXPECT_EQ(exitCode(), 0);
  EXPECT_TRUE(onScreen(" Diskfile A* erased."));
  EXPECT_FALSE(onScreen("Bad file name"));
  for (const char* gone : {"A*", "A1", "AB2"}) EXPECT_FALSE(fileExists(gone)) << gone;
  for (const char* kept : {"B1", "A.TXT"}) EXPECT_TRUE(fileExists(kept)) << kept;
}

}  // namespace
}  // namespace readout::testing
