// The terminal display in a real terminal (tmux): a test picture's brightest and darkest quarters
// where they belong, in colour; keys reaching the program; the terminal as it was after the end
// and after each ending signal; with "/DIS" the picture left on the ordinary screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/terminal/tmux_session.h"
#include "tools/builder/plate_builder.h"
#include "x_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using terminal_test::PaneCell;
using terminal_test::shellQuote;
using terminal_test::TmuxSession;

// 640 by 480: the upper left quarter white, the lower right black, the rest mid grey.
std::vector<std::uint8_t> quartersProgram() {
  tools::GreyPicture picture{640, 480, std::vector<std::uint8_t>(640 * 480, 128)};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (x < 320 && y < 240) picture.pixels[y * 640 + x] = 255;
      if (x >= 320 && y >= 240) picture.pixels[y * 640 + x] = 0;
    }
  return tools::buildPictureProgram(picture, {}).file;
}

// The brightness (the largest component) of a captured colour "38;2;R;G;B"; -1 for none.
int brightness(const std::string& sgr) {
  if (sgr.rfind("38;2;", 0) != 0 && sgr.rfind("48;2;", 0) != 0) return -1;
  int r = 0, g = 0, b = 0;
  if (std::sscanf(sgr.c_str() + 5, "%d;%d;%d", &r, &g, &b) != 3) return -1;
  return std::max({r, g, b});
}

class TerminalDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/plate-tmux-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    const auto program = quartersProgram();
    tools_test::writeAll(folder_ / "QUARTERS.EXE", program);
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // The program in the terminal as a shell runs it; the shell notes the terminal's modes before
  // and after, the program's pid and its status. PLATE_DISPLAY is left to its default (the
  // terminal) unless `display` names one.
  // Its standard error goes to the file "errors"; `xDisplay` is its DISPLAY, none when empty.
  std::unique_ptr<TmuxSession> start(const std::string& switches, const std::string& clock = "fast",
                                     const std::string& display = "", const std::string& xDisplay = "") {
    const std::string plate = tools_test::binPath("plate");
    const std::string command =
        "stty -g > before; env -u DISPLAY -u WAYLAND_DISPLAY PLATE_CLOCK=" + clock +
        (display.empty() ? "" : " PLATE_DISPLAY=" + display) +
        (xDisplay.empty() ? ""
                          : " DISPLAY=" + xDisplay + " LSAN_OPTIONS=" +
                                shellQuote(present_test::unreachableDisplayLeakOptions())) +
        " sh -c " +
        shellQuote("echo $$ > pid; exec " + plate + " QUARTERS.EXE " + switches + " 2> errors") +
        "; echo status=$?; stty -g > after; sleep 60";
    return std::make_unique<TmuxSession>(folder_.string(), command);
  }

  // The terminal's modes as the shell found them after the program (it writes them just after).
  std::string modesAfter() {
    for (int i = 0; i < 100 && tools_test::readText(folder_ / "after").empty(); ++i) std::this_thread::sleep_for(10ms);
    return tools_test::readText(folder_ / "after");
  }

  pid_t pid() { return static_cast<pid_t>(std::stol(tools_test::readText(folder_ / "pid"))); }

  // Waits until the terminal's modes, seen from outside, are no longer those the shell had.
  bool modesChanged(TmuxSession& tmux) {
    const std::string tty = tmux.format("#{pane_tty}");
    for (int i = 0; i < 250; ++i) {
      const std::string before = tools_test::readText(folder_ / "before");
      std::string now;
      if (FILE* stty = ::popen(("stty -F " + shellQuote(tty) + " -g").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, stty) != nullptr) now += line;
        ::pclose(stty);
      }
      if (!before.empty() && !now.empty() && now != before) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  bool pictureShown(TmuxSession& tmux) {
    for (int i = 0; i < 250; ++i) {
      const auto cells = tmux.captureCells();
      if (brightness(cells[6][23].fg) >= 200) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  fs::path folder_;
};

TEST_F(TerminalDisplay, ShowsThePictureInColourAtFourByThree) {
  auto tmux = start("");
  ASSERT_TRUE(pictureShown(*tmux));
  const auto cells = tmux->captureCells();
  // 80 by 25 cells are 80 by 50 half-cell pixels: the 4:3 box is 66 wide, from column 7.
  EXPECT_GE(brightness(cells[6][23].bg), 200);   // upper left: white
  EXPECT_LE(brightness(cells[19][57].fg), 20);   // lower right: black
  EXPECT_LE(brightness(cells[19][57].bg), 20);
  const int grey = brightness(cells[6][57].fg);  // upper right: mid grey
  EXPECT_GT(grey, 100);
  EXPECT_LT(grey, 160);
  EXPECT_LE(brightness(cells[12][2].fg), 5);     // the bar beside the box
  EXPECT_EQ(tmux->format("#{alternate_on}"), "1");
  tmux->sendKeys({"a"});
  EXPECT_TRUE(tmux->waitFor("status=97"));
  EXPECT_EQ(tmux->format("#{alternate_on}"), "0");
  EXPECT_EQ(tools_test::readText(folder_ / "before"), modesAfter());
}

TEST_F(TerminalDisplay, EveryEndingHandsTheTerminalBack) {
  struct Case {
    int signal;  // 0: the Escape key
    std::string status;
  };
  for (const Case& c : {Case{0, "status=27"}, Case{SIGINT, "status=130"}, Case{SIGTERM, "status=143"},
                        Case{SIGHUP, "status=129"}}) {
    SCOPED_TRACE(c.status);
    auto tmux = start("/W99", "realtime");
    ASSERT_TRUE(pictureShown(*tmux));
    if (c.signal == 0) {
      tmux->sendKeys({"Escape"});
    } else {
      ::kill(pid(), c.signal);
    }
    // /W99 without /KEY ignores keys: only the signals end it early.
    if (c.signal == 0) {
      EXPECT_FALSE(tmux->waitFor("status=", 300ms));
      ::kill(pid(), SIGTERM);
      EXPECT_TRUE(tmux->waitFor("status=143"));
    } else {
      EXPECT_TRUE(tmux->waitFor(c.status, 2s));
    }
    EXPECT_EQ(tmux->format("#{alternate_on}"), "0");
    EXPECT_EQ(tools_test::readText(folder_ / "before"), modesAfter());
  }
}

TEST_F(TerminalDisplay, KeptGraphicsStayOnTheScreenAfterTheProgram) {
  auto tmux = start("/DIS");
  ASSERT_TRUE(pictureShown(*tmux));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(tmux->waitFor("status=13"));
  EXPECT_EQ(tmux->format("#{alternate_on}"), "0");
  int bright = 0, dark = 0;
  for (const auto& row : tmux->captureCells())
    for (const PaneCell& cell : row) {
      bright += brightness(cell.fg) >= 200;
      dark += brightness(cell.fg) >= 0 && brightness(cell.fg) <= 20;
    }
  EXPECT_GT(bright, 200);  // a quarter of 24 rows of 66
  EXPECT_GT(dark, 200);
}

// A display named but not there (a stale DISPLAY), or none named: the terminal takes over, with
// a note of one line.
TEST_F(TerminalDisplay, WithoutAReachableDisplayTheTerminalTakesOverWithANote) {
  struct Case {
    const char* label;
    std::string xDisplay;  // "" for none named
    const char* note;
  };
  const Case cases[] = {
      {"unreachable", present_test::unreachableDisplayName(),
       "no window can be opened: cannot reach the display DISPLAY=:"},
      {"none named", "",
       "no window can be opened: no display is named (DISPLAY and WAYLAND_DISPLAY are not set)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto tmux = start("", "fast", "", c.xDisplay);
    ASSERT_TRUE(pictureShown(*tmux));
    tmux->sendKeys({"a"});
    EXPECT_TRUE(tmux->waitFor("status=97"));
    const std::string errors = tools_test::readText(folder_ / "errors");
    EXPECT_NE(errors.find(c.note), std::string::npos) << errors;
    EXPECT_NE(errors.find("; the screen is shown in the terminal\n"), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
  }
}

// Without a display the keys still come from the terminal, read a key at a time without echo,
// and the terminal is handed back as it was, the screen never switched.
TEST_F(TerminalDisplay, KeysWithoutADisplayTakeTheTerminalAndHandItBack) {
  for (const int signal : {0, SIGTERM}) {
    SCOPED_TRACE(signal == 0 ? "a key" : "SIGTERM");
    auto tmux = start("", "fast", "none");
    ASSERT_TRUE(modesChanged(*tmux));
    EXPECT_EQ(tmux->format("#{alternate_on}"), "0");
    if (signal == 0) {
      tmux->sendKeys({"a"});
      EXPECT_TRUE(tmux->waitFor("status=97"));
    } else {
      ::kill(pid(), signal);
      EXPECT_TRUE(tmux->waitFor("status=143"));
    }
    EXPECT_EQ(tools_test::readText(folder_ / "before"), modesAfter());
  }
}

}  // namespace
