// A window that cannot be had: asked for by name, the run ends at once with exit code 1 and says
// why; not asked for, the run goes on without a window and says how, whether a display is named
// but not there or none is named.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "display_suite.h"
#include "tests/support/run_program.h"
#include "x_display.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Case {
  const char* label;
  bool displayNamed;       // DISPLAY names a display that is not there; else none is named
  bool windowAskedFor;     // PLATE_DISPLAY=window; else not set
  int exitCode;
  const char* message;     // on standard error
};

TEST(DisplayFallback, AWindowThatCannotBeHadEndsOrGivesWayAtOnce) {
  for (const Case& c : {
           Case{.label = "unreachable display, window asked for", .displayNamed = true,
                .windowAskedFor = true, .exitCode = 1, .message = "cannot reach the display DISPLAY=:"},
           Case{.label = "no display, window asked for", .displayNamed = false, .windowAskedFor = true,
                .exitCode = 1, .message = "no display is named"},
           // Keys come from standard input, which ends at once: the key wait ends as Escape.
           Case{.label = "unreachable display, no terminal", .displayNamed = true, .windowAskedFor = false,
                .exitCode = 27, .message = "; running without a display"},
           Case{.label = "no display, no terminal", .displayNamed = false, .windowAskedFor = false,
                .exitCode = 27,
                .message = "no window can be opened: no display is named (DISPLAY and "
                           "WAYLAND_DISPLAY are not set); running without a display"},
       }) {
    SCOPED_TRACE(c.label);
    tools_test::ProgramCall call;
    call.args = {tools_test::binPath("PLATE1")};
    call.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "PLATE_DISPLAY"};
    call.setEnv = {{"PLATE_CLOCK", "fast"}};
    if (c.displayNamed) {
      call.setEnv.push_back({"DISPLAY", present_test::unreachableDisplayName()});
      call.setEnv.push_back({"LSAN_OPTIONS", present_test::unreachableDisplayLeakOptions()});
    }
    if (c.windowAskedFor) call.setEnv.push_back({"PLATE_DISPLAY", "window"});
    call.timeoutSeconds = 10;
    const auto start = Clock::now();
    const tools_test::ProgramRun run = tools_test::runProgram(call);
    EXPECT_LT(Clock::now() - start, present_test::kEndsWithin);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
  }
}

}  // namespace
