// VEXLOR in a real terminal (tmux): the title screen as a person sees it, a walk to the end of
// the program, and the terminal left as it was found, after the end and after an ending signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/terminal/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using terminal_test::PaneCell;
using terminal_test::runCommand;
using terminal_test::shellQuote;
using terminal_test::TmuxSession;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class VexlorInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/vexlor-tmux-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ / "TESTFILE") << "ABCDEFGHIKLMNOP\r\n";
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // VEXLOR between two snapshots of the terminal's modes, its exit code kept; the pane stays.
  std::string wrappedCommand() const {
    // The shell catches interrupts (VEXLOR gets the default action) so it goes on afterwards.
    return "trap : INT; stty -g > modes.before; " + shellQuote(std::string(BIN_DIR) + "/VEXLOR") +
           "; echo $? > exit.code; stty -g > modes.after; echo SHELL-AGAIN; sleep 120";
  }

  void expectTerminalAsBefore(TmuxSession& tmux) {
    ASSERT_TRUE(tmux.waitFor("SHELL-AGAIN"));
    EXPECT_EQ(readFile(folder_ / "modes.before"), readFile(folder_ / "modes.after"));
    EXPECT_FALSE(readFile(folder_ / "modes.before").empty());
    EXPECT_EQ(tmux.format("#{alternate_on}"), "0");  // the alternate screen was left
    EXPECT_EQ(tmux.format("#{cursor_flag}"), "1");   // the cursor is shown
    EXPECT_EQ(tmux.format("#{wrap_flag}"), "1");     // autowrap is on again
    EXPECT_EQ(tmux.format("#{scroll_region_upper},#{scroll_region_lower}"), "0,24");
    // Colours are the terminal's own again: the shell's line is in the default colours (the
    // program's last lines above it keep theirs).
    const auto cells = tmux.captureCells();
    bool sawShellLine = false;
    for (const auto& row : cells) {
      std::string line;
      for (const PaneCell& cell : row) line += cell.ch;
      if (line.find("SHELL-AGAIN") == std::string::npos) continue;
      sawShellLine = true;
      for (const PaneCell& cell : row) {
        EXPECT_EQ(cell.fg, "");
        EXPECT_EQ(cell.bg, "");
      }
    }
    EXPECT_TRUE(sawShellLine);
  }

  std::string exitCode() const {
    std::string code = readFile(folder_ / "exit.code");
    while (!code.empty() && code.back() == '\n') code.pop_back();
    return code;
  }

  std::string text(const std::vector<PaneCell>& row, int from, int length) {
    std::string out;
    for (int c = from; c < from + length; ++c) out += row[c - 1].ch;
    return out;
  }

  fs::path folder_;
};

TEST_F(VexlorInTmux, TitleScreenInItsRowsAndColours) {
  TmuxSession tmux(folder_, wrappedCommand());
  ASSERT_TRUE(tmux.waitFor("To begin, hit a key")) << tmux.capture();
  EXPECT_EQ(tmux.format("#{alternate_on}"), "1");

  EXPECT_EQ(tmux.row(2), std::string(21, ' ') + ">>>     This is VEXLOR.EXE    <<<");
  EXPECT_EQ(tmux.row(4), "     This program will print Brevoll's +4 Caesar plaintext for the ciphertext.");
  EXPECT_EQ(tmux.row(15), "     Brevoll's alphabet is   A B C D E F G H I K L M N O P Q R S T V Y");
  EXPECT_EQ(tmux.row(24), std::string(22, ' ') + ">>>    To begin, hit a key    <<<");
  EXPECT_EQ(tmux.row(25).substr(0, 19), "   More info: hit M");

  const auto cells = tmux.captureCells();
  const PaneCell& title = cells[1][21];  // row 2, column 22
  EXPECT_EQ(title.ch, ">");
  EXPECT_EQ(title.fg, "93");  // yellow (14) as the bright foreground, TERM=xterm
  EXPECT_EQ(title.bg, "40");
  const PaneCell& text4 = cells[3][5];
  EXPECT_EQ(text4.ch, "T");
  EXPECT_EQ(text4.fg, "93");
  EXPECT_EQ(text4.bg, "44");  // yellow on blue
  const PaneCell& alphabet = cells[14][5];
  EXPECT_EQ(alphabet.fg, "96");  // light cyan (11)
  const PaneCell& info = cells[24][3];
  EXPECT_EQ(info.ch, "M");
  EXPECT_EQ(info.fg, "30");  // black on light grey
  EXPECT_EQ(info.bg, "47");
  const PaneCell& star = cells[24][33];
  EXPECT_EQ(star.ch, "*");
  EXPECT_TRUE(star.blink);  // 31: white, blinking, on red
  EXPECT_EQ(star.fg, "97");
  EXPECT_EQ(star.bg, "41");
  EXPECT_FALSE(info.blink);
}

TEST_F(VexlorInTmux, DiskfileRoadToTheEndLeavesTheTerminalAsItWas) {
  TmuxSession tmux(folder_, wrappedCommand(), {"COLORTERM=truecolor"});
  ASSERT_TRUE(tmux.waitFor("To begin, hit a key"));
  tmux.sendKeys({"a"});
  ASSERT_TRUE(tmux.waitFor("To read a disk file, enter D:"));
  tmux.sendKeys({"D", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Enter name of file to read ?")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("TESTFILE"), std::string::npos);
  tmux.sendKeys({"TESTFILE", "Enter"});
  ASSERT_TRUE(tmux.waitFor("To reverse ciphertext enter D"));
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("To read from 2 to 10 skips")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("E F G H I K L M N O P Q R S T"), std::string::npos);
  EXPECT_NE(tmux.row(25).find("Diskfile is TESTFILE"), std::string::npos);

  // The letter count on brown, sent as the exact colour.
  const auto cells = tmux.captureCells();
  bool foundBrown = false;
  for (const auto& row : cells) {
    const std::string line = [&] {
      std::string s;
      for (const PaneCell& c : row) s += c.ch;
      return s;
    }();
    const std::size_t at = line.find("letters.");
    if (at == std::string::npos) continue;
    EXPECT_EQ(row[at].bg, "48;2;170;85;0");
    EXPECT_EQ(row[at].fg, "38;2;255;255;85");
    foundBrown = true;
  }
  EXPECT_TRUE(foundBrown) << tmux.capture();

  tmux.sendKeys({"x"});
  ASSERT_TRUE(tmux.waitFor("To quit enter X"));
  tmux.sendKeys({"X", "Enter"});
  ASSERT_TRUE(tmux.waitFor("Are you sure?"));
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("To erase the file -TESTFILE-")) << tmux.capture();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("To rename the file -TESTFILE-")) << tmux.capture();
  tmux.sendKeys({"Enter"});

  expectTerminalAsBefore(tmux);
  EXPECT_EQ(exitCode(), "0");
  // The closing line stays in view above the shell's prompt.
  EXPECT_NE(tmux.capture().find("VEXLOR.EXE terminated."), std::string::npos) << tmux.capture();
  EXPECT_TRUE(fs::exists(folder_ / "TESTFILE"));  // kept: neither erased nor renamed
}

TEST_F(VexlorInTmux, EndingSignalsLeaveTheTerminalAsItWas) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    TmuxSession tmux(folder_, wrappedCommand());
    ASSERT_TRUE(tmux.waitFor("To begin, hit a key"));
    const std::string shellPid = tmux.format("#{pane_pid}");
    const std::string pid = runCommand("pgrep -P " + shellPid + " VEXLOR 2>/dev/null || cat /proc/" +
                                       shellPid + "/task/" + shellPid + "/children");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(::kill(std::stoi(pid), signal), 0);
    expectTerminalAsBefore(tmux);
    EXPECT_EQ(exitCode(), std::to_string(128 + signal));
  }
}

TEST_F(VexlorInTmux, InterruptKeyEndsTheProgramAndHandsTheTerminalBack) {
  TmuxSession tmux(folder_, wrappedCommand());
  ASSERT_TRUE(tmux.waitFor("To begin, hit a key"));
  tmux.sendKeys({"C-c"});
  expectTerminalAsBefore(tmux);
  EXPECT_EQ(exitCode(), std::to_string(128 + SIGINT));
}

TEST(VexlorStandalone, RefusesToRunWithoutATerminal) {
  const std::string output =
      runCommand(shellQuote(std::string(BIN_DIR) + "/VEXLOR") + " < /dev/null 2>&1; echo \"code=$?\"");
  EXPECT_NE(output.find("code=1"), std::string::npos) << output;
  EXPECT_NE(output.find("terminal"), std::string::npos) << output;
  EXPECT_EQ(output.find('\x1b'), std::string::npos);  // nothing sent to a terminal that is not there
}

// ZEPHLO through our command processor (no COMSPEC): missing, its notice stays on the screen
// until a key, and then the title screen comes back; present, it runs and the title screen
// comes back at once.
TEST_F(VexlorInTmux, IndexProgramMissingIsReportedUntilAKeyAndRunsWhenThere) {
  TmuxSession tmux(folder_.string(), "env -u COMSPEC PATH=/usr/bin:/bin " +
                                         shellQuote(std::string(BIN_DIR) + "/VEXLOR") + "; sleep 120");
  const auto toIndexProgram = [&tmux] {
    ASSERT_TRUE(tmux.waitFor("To begin, hit a key"));
    tmux.sendKeys({"M"});
    ASSERT_TRUE(tmux.waitFor("hit B, otherwise hit return."));
    tmux.sendKeys({"B"});
  };
  toIndexProgram();
  ASSERT_TRUE(tmux.waitFor("Bad command or file name")) << tmux.capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(tmux.row(1).rfind("Bad command or file name", 0), 0u) << tmux.capture();
  EXPECT_EQ(tmux.row(2).rfind("Press any key to continue . . .", 0), 0u) << tmux.capture();
  tmux.sendKeys({"Space"});
  ASSERT_TRUE(tmux.waitFor("This is VEXLOR.EXE")) << tmux.capture();

  fs::copy_file(fs::path(SOURCE_DIR) / "tests/fixtures/ZEPHLO", folder_ / "ZEPHLO");
  fs::permissions(folder_ / "ZEPHLO", fs::perms::owner_all, fs::perm_options::add);
  toIndexProgram();
  for (int i = 0; i < 500 && !fs::exists(folder_ / "ZEPHLO.RAN"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(readFile(folder_ / "ZEPHLO.RAN"), "ZEPHLO ran\n");
  EXPECT_TRUE(tmux.waitFor("To begin, hit a key")) << tmux.capture();
  EXPECT_EQ(tmux.capture().find("Bad command"), std::string::npos);
}

}  // namespace
