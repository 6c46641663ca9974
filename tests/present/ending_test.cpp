// Ending when asked, in every state the program can be in: closing the window, interrupt,
// termination and hang-up end the run within 200 ms, the window gone with the process.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "child_program.h"
#include "display_suite.h"
#include "tests/support/run_program.h"
#include "tools/builder/plate_builder.h"

namespace {

using namespace std::chrono_literals;
using present_test::ChildProgram;

// A run-length picture whose every code is C0h, a run of no pixels: its rows never end.
std::vector<std::uint8_t> endlessRowsProgram() {
  tools::GreyPicture picture{64, 8, std::vector<std::uint8_t>(64 * 8, 0xC0)};
  std::vector<std::uint8_t> file = tools::buildPictureProgram(picture, {8, true}).file;
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < 8; ++y) tools::appendRunLength(std::span(picture.pixels).subspan(y * 64, 64), rows);
  std::fill(file.end() - static_cast<std::ptrdiff_t>(rows.size()), file.end(), std::uint8_t{0xC0});
  return file;
}

enum class Ask { CloseWindow, Interrupt, Terminate, HangUp, CtrlC };

class EndingTest : public present_test::DisplaySuite {};

TEST_F(EndingTest, EveryStateEndsPromptlyOnEveryRequest) {
  tools_test::TempDir dir;
  const std::string endless = dir.file("ENDLESS.EXE");
  tools_test::writeAll(endless, endlessRowsProgram());
  struct StateRun {
    const char* state;
    std::vector<std::string> args;
    // The state begins when the snapshot is written: once the picture is shown, so the window is
    // the one that stays. The others are given a time.
    bool snapshotMarksIt;
  };
  const std::string plate1 = tools_test::binPath("PLATE1.EXE");
  const StateRun states[] = {
      {.state = "key wait", .args = {plate1}, .snapshotMarksIt = true},
      {.state = "timed wait", .args = {plate1, "/W99"}, .snapshotMarksIt = true},
      {.state = "fade", .args = {plate1, "/FAD"}, .snapshotMarksIt = false},
      {.state = "endless rows", .args = {endless}, .snapshotMarksIt = false},
  };
  struct Expected {
    Ask ask;
    const char* name;
    int exitCode;
    int signal;
  };
  const Expected asks[] = {
      {.ask = Ask::CloseWindow, .name = "closing the window", .exitCode = 27, .signal = 0},
      {.ask = Ask::Interrupt, .name = "SIGINT", .exitCode = -1, .signal = SIGINT},
      {.ask = Ask::Terminate, .name = "SIGTERM", .exitCode = -1, .signal = SIGTERM},
      {.ask = Ask::HangUp, .name = "SIGHUP", .exitCode = -1, .signal = SIGHUP},
      {.ask = Ask::CtrlC, .name = "Ctrl+C in the window", .exitCode = -1, .signal = SIGINT},
  };
  for (const StateRun& s : states) {
    for (const Expected& e : asks) {
      SCOPED_TRACE(std::string(s.state) + ", then " + e.name);
      const std::string snapshot = dir.file("state.png");
      std::remove(snapshot.c_str());
      std::vector<std::string> args = {tools_test::binPath("plate")};
      args.insert(args.end(), s.args.begin(), s.args.end());
      ChildProgram program(args, {{"DISPLAY", display_->name()},
                                  {"PLATE_DISPLAY", "window"},
                                  {"PLATE_SNAPSHOT", snapshot}});
      if (s.snapshotMarksIt) {
        for (int i = 0; i < 500 && !tools_test::fileExists(snapshot); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(tools_test::fileExists(snapshot));
      } else {
        std::this_thread::sleep_for(400ms);  // in the fade, in the endless rows; the window settled
      }
      const auto window = display_->waitForWindow("plate");
      ASSERT_TRUE(window);
      ASSERT_FALSE(program.waitEnd(0ms));
      const auto askedAt = std::chrono::steady_clock::now();
      switch (e.ask) {
        case Ask::CloseWindow: display_->askToClose(*window); break;
        case Ask::Interrupt: program.signal(SIGINT); break;
        case Ask::Terminate: program.signal(SIGTERM); break;
        case Ask::HangUp: program.signal(SIGHUP); break;
        case Ask::CtrlC: display_->pressKey(*window, XK_c, XK_Control_L); break;
      }
      const auto ending = program.waitEnd(5s);
      ASSERT_TRUE(ending);
      EXPECT_LT(std::chrono::steady_clock::now() - askedAt, present_test::kEndsWithin);
      EXPECT_EQ(ending->exitCode, e.exitCode) << program.errors();
      EXPECT_EQ(ending->signal, e.signal);
      EXPECT_FALSE(display_->waitForWindow("plate", 0ms));
    }
  }
}

}  // namespace
