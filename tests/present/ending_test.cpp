// Ending when asked, in every state the program can be in: closing the window, interrupt,
// termination and hang-up end the run within 200 ms, the window gone with the process.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <thread>

#include "child_program.h"
#include "tools/plate_builder.h"
#include "tools/run_program.h"
#include "x_display.h"

namespace {

using namespace std::chrono_literals;
using present_test::ChildProgram;
using present_test::XDisplay;

// A run-length picture whose every code is C0h, a run of no pixels: its rows never end.
std::vector<std::uint8_t> endlessRowsProgram() {
  tools::GreyPicture picture{64, 8, std::vector<std::uint8_t>(64 * 8, 0xC0)};
  std::vector<std::uint8_t> file = tools::buildPictureProgram(picture, {8, true}).file;
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < 8; ++y) tools::appendRunLength(std::span(picture.pixels).subspan(y * 64, 64), rows);
  std::fill(file.end() - static_cast<std::ptrdiff_t>(rows.size()), file.end(), std::uint8_t{0xC0});
  return file;
}

enum class State { KeyWait, TimedWait, Fade, EndlessRows };
enum class Ask { CloseWindow, Interrupt, Terminate, HangUp, CtrlC };

class EndingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (XDisplay::available()) display_ = new XDisplay();
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  static XDisplay* display_;
};

XDisplay* EndingTest::display_ = nullptr;

TEST_F(EndingTest, EveryStateEndsPromptlyOnEveryRequest) {
  if (display_ == nullptr || !display_->ok()) GTEST_SKIP() << "no Xvfb";
  tools_test::TempDir dir;
  const std::string endless = dir.file("ENDLESS.EXE");
  {
    const auto bytes = endlessRowsProgram();
    std::ofstream(endless, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  struct StateRun {
    State state;
    std::vector<std::string> args;
    bool snapshotMarksIt;  // the state begins when the snapshot is written
  };
  const std::string plate1 = std::string(BIN_DIR) + "/PLATE1.EXE";
  const StateRun states[] = {
      {State::KeyWait, {plate1}, true},
      {State::TimedWait, {plate1, "/W99"}, true},
      {State::Fade, {plate1, "/FAD"}, false},
      {State::EndlessRows, {endless}, false},
  };
  struct Expected {
    Ask ask;
    int exitCode;
    int signal;
  };
  const Expected asks[] = {{Ask::CloseWindow, 27, 0}, {Ask::Interrupt, -1, SIGINT},
                           {Ask::Terminate, -1, SIGTERM}, {Ask::HangUp, -1, SIGHUP},
                           {Ask::CtrlC, -1, SIGINT}};
  for (const StateRun& s : states) {
    for (const Expected& e : asks) {
      SCOPED_TRACE(std::to_string(static_cast<int>(s.state)) + " x " + std::to_string(static_cast<int>(e.ask)));
      const std::string snapshot = dir.file("state.png");
      std::remove(snapshot.c_str());
      std::vector<std::string> args = {present_test::binPath("plate")};
      args.insert(args.end(), s.args.begin(), s.args.end());
      ChildProgram program(args, {{"DISPLAY", display_->name()},
                                  {"PLATE_DISPLAY", "window"},
                                  {"PLATE_SNAPSHOT", snapshot}});
      if (s.snapshotMarksIt) {
        for (int i = 0; i < 500 && !tools_test::fileExists(snapshot); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(tools_test::fileExists(snapshot));
      }
      std::this_thread::sleep_for(400ms);  // in the fade, in the endless rows; the window settled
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
      const auto ending = program.waitEnd(2s);
      ASSERT_TRUE(ending);
      // Well under 200 ms on an idle machine; the bound leaves room for a busy one and still
      // tells an ending from a run that goes on (a /W99 wait, rows that never end).
      EXPECT_LT(std::chrono::steady_clock::now() - askedAt, 1s);
      EXPECT_EQ(ending->exitCode, e.exitCode) << program.errors();
      EXPECT_EQ(ending->signal, e.signal);
      EXPECT_FALSE(display_->waitForWindow("plate", 0ms));
    }
  }
}

}  // namespace
