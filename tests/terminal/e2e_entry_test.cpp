// VEXLOR end to end in an 80 by 25 tmux window: typing a ciphertext and reading one skip, and
// converting a text file and reading the new Diskfile out; the terminal handed back each time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/terminal/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using terminal_test::PaneCell;
using terminal_test::TmuxSession;

// Colours as tmux reports them, in the 16-colour form or as exact RGB.
bool isLightCyan(const std::string& fg) { return fg == "96" || fg == "38;2;85;255;255"; }
bool isYellow(const std::string& fg) { return fg == "93" || fg == "38;2;255;255;85"; }
bool isBlue(const std::string& bg) { return bg == "44" || bg == "48;2;0;0;170"; }

// Each test runs in its own fresh temporary folder, which is also the session's working folder:
// the command writes stty.before, exit.code and stty.after by relative name and fileText finds
// them there. A test calls start() once, then waits for a prompt before it sends the key that
// answers it.
class EndToEndEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip returns from SetUp and leaves out the test body, but TearDown still runs, so folder_
    // may be empty there.
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    program_ = std::string(BIN_DIR) + "/VEXLOR";
    if (!fs::exists(program_)) GTEST_SKIP() << "VEXLOR is not built";
    std::string pattern = (fs::temp_directory_path() / "e2e-entry-XXXXXX").string();
    // mkdtemp fills in the X's in place, which is why pattern is a mutable string and folder_ is
    // set only after success.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // The session goes before the folder it was started in. The error_code overload keeps a failed
    // removal from throwing.
    session_.reset();
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  // VEXLOR between two snapshots of the terminal settings; the window stays open afterwards.
  TmuxSession& start() {
    // Semicolons rather than && let the later steps run when the program fails. The echo must
    // follow the program directly, or $? would be another command's status. stty.after comes last,
    // so text in it means exit.code is already written.
    const std::string command = "stty -g > stty.before; " + terminal_test::shellQuote(program_) +
                                "; echo $? > exit.code; stty -g > stty.after; sleep 600";
    session_ = std::make_unique<TmuxSession>(folder_.string(), command);
    return *session_;
  }

  std::string fileText(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  bool onScreen(const std::string& text) { return session_->capture().find(text) != std::string::npos; }

  // The program has ended with exit code 0, the terminal settings are as before and the
  // alternate screen is left.
  void expectTerminalHandedBack() {
    bool finished = false;
    for (int i = 0; i < 250 && !finished; ++i) {
      // The shell creates stty.after before stty writes to it, so existence alone is not enough.
      // 250 rounds of 40 ms give the program about 10 seconds to end.
      finished = fs::exists(folder_ / "stty.after") && !fileText("stty.after").empty();
      if (!finished) ::usleep(40'000);
    }
    ASSERT_TRUE(finished) << session_->capture();
    EXPECT_EQ(fileText("exit.code"), "0\n");
    EXPECT_EQ(fileText("stty.before"), fileText("stty.after"));
    EXPECT_EQ(session_->format("#{alternate_on}"), "0");
  }

  std::string program_;
  fs::path folder_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(EndToEndEntry, TypedCiphertextReadOutAtSkipThree) {
  TmuxSession& tmux = start();
  ASSERT_TRUE(tmux.waitFor("To begin, hit a key"));
  tmux.sendKeys({"k"});
  ASSERT_TRUE(tmux.waitFor("Return:"));
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("(Hit Escape to abort)"));
  // The blanks are refused with the bell; the letters stay in their grid.
  tmux.sendKeys({"This is it"});
  ASSERT_TRUE(tmux.waitFor("THISISIT"));
  // Ten characters were typed; without the two blanks 8 letters count.
  EXPECT_NE(tmux.row(1).find("Number of letters entered are: 8"), std::string::npos)
      << tmux.row(1);
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("Otherwise hit return"));
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("otherwise hit a key for each series."));
  tmux.sendKeys({"k"});
  ASSERT_TRUE(tmux.waitFor("To read from 2 to 10 skips, enter Return, or hit a key."));
  EXPECT_TRUE(onScreen("T H I S I S I T  8 Letters entered.")) << tmux.capture();
  // The +4 step: T, H, I, S become B, M, N, A.
  EXPECT_TRUE(onScreen("B M N A N A N B")) << tmux.capture();
  EXPECT_NE(tmux.row(25).find(" Hit X to exit"), std::string::npos);

  tmux.sendKeys({"k"});
  ASSERT_TRUE(tmux.waitFor("to select skip or 1 to exit"));
  tmux.sendKeys({"3", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Third (1):"));
  tmux.sendKeys({" "});
  ASSERT_TRUE(tmux.waitFor("Third (2):"));
  tmux.sendKeys({" "});
  ASSERT_TRUE(tmux.waitFor("Third (3):"));

  // Series k of skip 3 takes letters k, k+3, ... of BMNANANB, in lower case; b and n stand out in
  // light cyan beside the yellow letters.
  const auto cells = tmux.captureCells();
  // With BMNANANB numbered from 1, series 1 takes letters 1, 4, 7 (B, A, N), series 2 takes 2, 5,
  // 8 (M, N, B) and series 3 only 3 and 6 (N, A).
  const std::string expected[] = {"b a n", "m n b", "n a"};
  int seen = 0;
  // The letters stand on the row below their heading, so the last row is never taken as a heading.
  for (std::size_t r = 0; r + 1 < cells.size(); ++r) {
    std::string heading;
    for (const PaneCell& cell : cells[r]) heading += cell.ch;
    // rfind from position 0 is a prefix test: only a heading starting in column 1 counts.
    if (heading.rfind("Third (", 0) != 0) continue;
    // "Third (" is seven characters long, so index 7 holds the series digit; '1' gives 0. The two
    // asserts keep k within expected.
    const int k = heading[7] - '1';
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 3);
    const auto& series = cells[r + 1];
    std::string letters;
    for (std::size_t c = 0; c < 5; ++c) letters += series[c].ch;
    // Five cells are read, but series 3 fills only three, so the comparison stops at the expected
    // length.
    EXPECT_EQ(letters.substr(0, expected[k].size()), expected[k]);
    // Steps of two pass over the blanks between letters, which makes c / 2 the letter's number.
    for (std::size_t c = 0; c < expected[k].size(); c += 2) {
      const bool marked = series[c].ch == "b" || series[c].ch == "n";
      EXPECT_TRUE(marked ? isLightCyan(series[c].fg) : isYellow(series[c].fg))
          << "series " << k + 1 << " letter " << c / 2 << ": " << series[c].fg;
      EXPECT_TRUE(isBlue(series[c].bg)) << series[c].bg;
    }
    ++seen;
  }
  // Without this count the loop would pass even if no heading were found.
  EXPECT_EQ(seen, 3) << tmux.capture();

  tmux.sendKeys({" "});
  ASSERT_TRUE(tmux.waitFor("To quit enter X, or to start over enter S."));
  tmux.sendKeys({"X", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Are you sure?"));
  tmux.sendKeys({"Enter"});
  expectTerminalHandedBack();
}

// Goes through the converter first and then back to the opening prompt in the same run, so the
// file just written is the input of the second half.
TEST_F(EndToEndEntry, ConvertedTextFileReadOut) {
  writeFile("PLAY", "\"Jump, quick Wax zebra!\r\n");
  TmuxSession& tmux = start();
  ASSERT_TRUE(tmux.waitFor("More info: hit M"));
  tmux.sendKeys({"M"});
  ASSERT_TRUE(tmux.waitFor("To run LETTRIFY program hit A"));
  tmux.sendKeys({"A"});
  ASSERT_TRUE(tmux.waitFor("Enter name of file to read.?"));
  // Looked for before the name is typed, so it cannot be the echo of the keys.
  EXPECT_TRUE(onScreen("PLAY"));
  tmux.sendKeys({"PLAY", "Enter"});
  ASSERT_TRUE(tmux.waitFor("(Hit a key)"));
  // J becomes I, U and W become V, and X, Z, blanks and punctuation drop out: Jump gives IVMP,
  // quick QVICK, Wax VA and zebra EBRA, 15 letters in all.
  EXPECT_TRUE(onScreen("IVMPQVICKVAEBRA")) << tmux.capture();
  EXPECT_TRUE(onScreen("= 15 Squeezed and capitalized ciphertext letters converted to"));
  tmux.sendKeys({" "});
  ASSERT_TRUE(tmux.waitFor("(maximum of 8 letters, no extension)"));
  tmux.sendKeys({"NEWDISK", "Enter"});
  ASSERT_TRUE(tmux.waitFor("To run again hit A; to exit hit Return."));
  EXPECT_TRUE(onScreen("Contents of new diskfile NEWDISK is:"));
  // Read from disk while the program still runs, so the file has to be complete by the time this
  // prompt shows.
  EXPECT_EQ(fileText("NEWDISK"), "IVMPQVICKVAEBRA\r\n");

  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("To begin, hit a key"));
  tmux.sendKeys({"k"});
  ASSERT_TRUE(tmux.waitFor("Return:"));
  // D leads to reading a file, where Enter alone in the other test leads to typing the letters.
  tmux.sendKeys({"D", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Enter name of file to read"));
  EXPECT_TRUE(onScreen("NEWDISK"));
  tmux.sendKeys({"NEWDISK", "Enter"});
  ASSERT_TRUE(tmux.waitFor("otherwise hit Return"));
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("To read from 2 to 10 skips, enter Return, or hit a key."));
  EXPECT_TRUE(onScreen("I V M P Q V I C K V A E B R A  15 letters.")) << tmux.capture();
  EXPECT_TRUE(onScreen("N C Q T V C N G O C E I F Y E")) << tmux.capture();

  tmux.sendKeys({"X"});
  ASSERT_TRUE(tmux.waitFor("To quit enter X, or to start over enter S."));
  // The small x has to work as the capital does in the other test.
  tmux.sendKeys({"x", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Are you sure?"));
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("To erase the file -NEWDISK- hit X"));
  // Enter instead of X declines the erase, and the rename after it; the last check finds NEWDISK
  // under its name with the same bytes.
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("To rename the file -NEWDISK- hit X"));
  tmux.sendKeys({"Enter"});
  expectTerminalHandedBack();
  EXPECT_EQ(fileText("NEWDISK"), "IVMPQVICKVAEBRA\r\n");
}

}  // namespace
