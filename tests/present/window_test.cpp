// The window on a real (virtual) X display: the picture on the screen equals the snapshot of the
// same run, scaled into the window's 4:3 box with black bars, in every size the window takes (the
// first, a resize, full screen on Alt+Enter); a text screen in the window shows the font's glyphs.
// Before Xlib, whose None macro would take the place of DisplayChoice::None.
#include "tools/session.h"

#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "child_program.h"
#include "display_suite.h"
#include "font_file.h"
#include "present/monitor_shape.h"
#include "tests/support/png_file.h"
#include "tests/support/run_program.h"

namespace {

using namespace std::chrono_literals;
using present_test::ChildProgram;
using present_test::Screenshot;

class WindowTest : public present_test::DisplaySuite {
 protected:
  std::unique_ptr<ChildProgram> start(const std::vector<std::string>& args, const std::string& snapshot) {
    std::vector<std::string> all = {tools_test::binPath("PLATE1")};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<ChildProgram>(
        all, tools_test::Environment{{"DISPLAY", display_->name()},
                                     {"PLATE_DISPLAY", "window"},
                                     {"PLATE_CLOCK", "fast"},
                                     {"PLATE_SNAPSHOT", snapshot}});
  }

  // Waits until the window has the size (any size that stays, when none is given) and its
  // picture, drawn (not all black: every screen these tests show has something lit), stopped
  // changing. A busy machine may take its time.
  Screenshot settled(Window window, std::optional<std::pair<int, int>> size = std::nullopt) {
    Screenshot last;
    for (int attempt = 0; attempt < 300; ++attempt) {
      std::this_thread::sleep_for(30ms);
      const std::pair<int, int> shownSize = display_->size(window);
      if (size && shownSize != *size) continue;
      Screenshot now = display_->capture(window);
      if (now.width != shownSize.first || now.height != shownSize.second) continue;
      const bool drawn = std::any_of(now.pixels.begin(), now.pixels.end(),
                                     [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
      if (drawn && now.width == last.width && now.pixels == last.pixels) return now;
      last = std::move(now);
    }
    return last;
  }

};

int difference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

// The share of the window's pixels that differ from the snapshot scaled into the 4:3 box (black
// outside it), sampled on a grid. Scaling is nearest-pixel, so edges may fall one pixel either way.
double mismatch(const Screenshot& shot, const tools_test::RgbImage& picture) {
  const present::Box box = present::monitorBox(shot.width, shot.height);
  int samples = 0, wrong = 0;
  for (int y = 1; y < shot.height - 1; y += 5) {
    for (int x = 1; x < shot.width - 1; x += 5) {
      ++samples;
      const std::uint32_t seen = shot.at(x, y);
      const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      if (!inside) {
        wrong += seen != 0;
        continue;
      }
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int sx = std::clamp((x + dx - box.x) * picture.width / box.width, 0, picture.width - 1);
          const int sy = std::clamp((y + dy - box.y) * picture.height / box.height, 0, picture.height - 1);
          const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(sy) * picture.width + sx) * 3];
          near = difference(seen, (p[0] << 16) | (p[1] << 8) | p[2]) <= 4;
        }
      }
      wrong += !near;
    }
  }
  return static_cast<double>(wrong) / samples;
}

TEST_F(WindowTest, ShowsTheSnapshotAtFourByThreeInEverySizeAndEndsWhenClosed) {
  struct Case {
    std::vector<std::string> args;
    int pictureWidth, pictureHeight;
  };
  for (const Case& c : {Case{{}, 640, 480}, Case{{"/VGA"}, 320, 200}}) {
    SCOPED_TRACE(c.pictureWidth);
    tools_test::TempDir dir;
    const std::string snapshot = dir.file("seen.png");
    auto program = start(c.args, snapshot);
    for (int i = 0; i < 500 && !tools_test::fileExists(snapshot); ++i) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(300ms);  // SDL may make its window anew for the renderer
    const auto window = display_->waitForWindow("PLATE1");
    ASSERT_TRUE(window);
    const tools_test::RgbImage picture = tools_test::readPng(snapshot);
    ASSERT_TRUE(picture.ok);
    ASSERT_EQ(picture.width, c.pictureWidth);
    ASSERT_EQ(picture.height, c.pictureHeight);

    // First size: 4:3 itself, a whole multiple of the mode's width.
    const Screenshot first = settled(*window);
    EXPECT_EQ(first.width * 3, first.height * 4);
    EXPECT_EQ(first.width % c.pictureWidth, 0);
    EXPECT_LT(mismatch(first, picture), 0.02);

    // A window of another shape: bars at the sides.
    display_->resize(*window, 900, 500);
    EXPECT_LT(mismatch(settled(*window, {{900, 500}}), picture), 0.02);

    // Full screen and back: bars above and below on the 5:4 screen.
    display_->pressKey(*window, XK_Return, XK_Alt_L);
    EXPECT_LT(mismatch(settled(*window, {{1280, 1024}}), picture), 0.02);
    display_->pressKey(*window, XK_Return, XK_Alt_L);
    EXPECT_LT(mismatch(settled(*window, {{900, 500}}), picture), 0.02);

    // Closing the window ends the program at once, as Escape would.
    const auto closedAt = std::chrono::steady_clock::now();
    display_->askToClose(*window);
    const auto ending = program->waitEnd(5s);
    ASSERT_TRUE(ending);
    EXPECT_LT(std::chrono::steady_clock::now() - closedAt, present_test::kEndsWithin);
    EXPECT_EQ(ending->exitCode, 27) << program->errors();
  }
}

TEST_F(WindowTest, TextTheProgramPrintedStaysLegibleUntilAKey) {
  const auto glyph = present_test::vgaFontGlyph('C');
  ASSERT_TRUE(glyph);
  tools_test::TempDir dir;
  auto program = start({"?"}, dir.file("none.png"));
  std::this_thread::sleep_for(500ms);  // SDL may make its window anew for the renderer
  const auto window = display_->waitForWindow("PLATE1 - ended");
  ASSERT_TRUE(window);
  // 720 by 400 text in a 720 by 540 window: columns one to one, rows stretched by 540/400.
  const Screenshot shot = settled(*window, {{720, 540}});
  ASSERT_EQ(shot.width, 720);
  // The "C" of "Command" at row 0, column 7, light grey on black.
  int rowsMatching = 0, rowsLit = 0;
  for (int y = 0; y < 21; ++y) {
    const int sourceRows[2] = {y * 400 / 540, std::min(15, (y + 1) * 400 / 540)};
    bool matches = false;
    for (int source : sourceRows) {
      bool same = true;
      for (int x = 0; x < 9; ++x) {
        const bool lit = x < 8 && (((*glyph)[source] >> (7 - x)) & 1) != 0;
        same = same && ((shot.at(7 * 9 + x, y) != 0) == lit);
      }
      matches = matches || same;
    }
    rowsMatching += matches;
    rowsLit += shot.at(7 * 9 + 1, y) != 0 || shot.at(7 * 9 + 4, y) != 0;
  }
  EXPECT_EQ(rowsMatching, 21);
  EXPECT_GT(rowsLit, 8);
  EXPECT_FALSE(program->waitEnd(100ms));  // it waits for the reader
  display_->pressKey(*window, XK_space);
  const auto ending = program->waitEnd(2s);
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exitCode, 0);
  EXPECT_NE(program->errors().find("no snapshot written: the program never showed a picture"),
            std::string::npos);
}

// Bytes that have come down `fd` (non-blocking) so far.
int bytesWaiting(int fd) {
  int count = 0;
  char buffer[256];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) count += static_cast<int>(got);
  return count;
}

// The help text left in the window after the program, in the fast clock: its clock stopped with
// the program, so not even a blink phase changes and the screen is drawn no more. The run has a
// process of its own, which says each frame it puts on the screen with a byte down a pipe.
TEST_F(WindowTest, AStillTextScreenIsNotDrawnAgain) {
  int frames[2];
  ASSERT_EQ(::pipe2(frames, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(frames[0]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);  // the help text
    ::setenv("DISPLAY", display_->name().c_str(), 1);
    present::SessionOptions options;
    options.programName = "PLATE1-still";
    options.settings = present::Settings{.machine = {.clock = pc::ClockMode::Fast},
                                         .display = present::DisplayChoice::Window,
                                         .snapshotPath = {}};
    options.onFrameShown = [fd = frames[1]](const pc::Frame&, std::uint64_t) {
      const char frame = 'f';
      [[maybe_unused]] const ssize_t written = ::write(fd, &frame, 1);
    };
    const int code = present::runPictureProgram(
        tools_test::readAll(tools_test::binPath("PLATE1.EXE")), {"?"}, options);
    // Without the leak check at exit: the libraries SDL loads and unloads (D-Bus, the GL driver)
    // leave blocks behind it cannot account for.
    ::_exit(code);
  }
  ::close(frames[1]);
  ::fcntl(frames[0], F_SETFL, O_NONBLOCK);
  int drawnWhileStill = -1;
  if (const auto window = display_->waitForWindow("PLATE1-still - ended", 30s)) {
    settled(*window);
    bytesWaiting(frames[0]);
    std::this_thread::sleep_for(1500ms);  // 13 looks at a text screen, 21 cursor phases
    drawnWhileStill = bytesWaiting(frames[0]);
    display_->askToClose(*window);  // which ends the run as a key would
  } else if (const auto open = display_->waitForWindow("PLATE1-still", 1s)) {
    display_->askToClose(*open);
  }
  int status = 0;
  for (int i = 0; i < 500 && ::waitpid(child, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(10ms);
  if (::waitpid(child, &status, WNOHANG) == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ADD_FAILURE() << "the run did not end";
  }
  ::close(frames[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_GE(drawnWhileStill, 0);
  EXPECT_LE(drawnWhileStill, 1);  // a window event from the X server may still ask for one
}

}  // namespace
