// Taking the terminal and handing it back exactly as it was: at the end, around a child program,
// at exit and when a signal ends the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "readout/console/screen.h"
#include "readout/terminal/terminal_display.h"
#include "readout/terminal/terminal_keys.h"
#include "terminal/terminal.h"
#include "tests/terminal/pty_pair.h"

namespace {

using terminal::kHandBackBytes;
using terminal::kTakeBytes;
using terminal_test::PtyPair;
using terminal_test::sameModes;

bool endsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string withoutReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(TerminalTest, RawWhileTakenAndExactlyAsBeforeAfterwards) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.modes();
  {
    terminal::Terminal term(pty.slave(), pty.slave());
    const termios raw = pty.modes();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_NE(raw.c_lflag & ISIG, 0u);  // Ctrl-C still interrupts
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(pty.drain(), kTakeBytes);

    term.suspend();
    EXPECT_TRUE(sameModes(pty.modes(), before));
    EXPECT_EQ(pty.drain(), kHandBackBytes);
    term.resume();
    EXPECT_TRUE(sameModes(pty.modes(), raw));
    EXPECT_EQ(pty.drain(), kTakeBytes);
  }
  EXPECT_TRUE(sameModes(pty.modes(), before));
  EXPECT_EQ(pty.drain(), kHandBackBytes);
}

TEST(TerminalTest, TakenForKeysOnlyLeavesTheScreenAndTheRestOfTheModes) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.modes();
  {
    terminal::Terminal term(pty.slave(), pty.slave(), terminal::TerminalUse::Keys);
    const termios keys = pty.modes();
    EXPECT_EQ(keys.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_EQ(keys.c_lflag & ISIG, before.c_lflag & ISIG);
    EXPECT_EQ(keys.c_iflag, before.c_iflag);  // flow control and CR translation as they were
    EXPECT_EQ(pty.drain(), "");
    term.suspend();
    EXPECT_TRUE(sameModes(pty.modes(), before));
    term.resume();
    EXPECT_TRUE(sameModes(pty.modes(), keys));
  }
  EXPECT_TRUE(sameModes(pty.modes(), before));
  EXPECT_EQ(pty.drain(), "");
}

TEST(TerminalTest, SecondOwnerIsRefusedAndSoIsANonTerminal) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  terminal::Terminal term(pty.slave(), pty.slave());
  EXPECT_THROW(terminal::Terminal(pty.slave(), pty.slave()), std::logic_error);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_THROW(terminal::Terminal(fds[0], fds[1]), std::system_error);
  ::close(fds[0]);
  ::close(fds[1]);
}

struct EndingCase {
  const char* name;
  int signal;  // 0: the program calls exit() without handing the terminal back itself
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class TerminalEndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(TerminalEndingTest, HandedBackWhenTheProgramEnds) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.modes();
  const int signal = GetParam().signal;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Never destroyed: only the exit handler or the signal handler hands the terminal back.
    static terminal::Terminal* term = nullptr;
    term = new terminal::Terminal(pty.slave(), pty.slave());
    ASSERT_NE(term, nullptr);
    if (signal == 0) std::exit(3);
    ::kill(::getpid(), signal);
    ::_exit(99);  // not reached: the signal ends the program
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (signal == 0) {
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);  // ended by the signal's own default action
  }
  EXPECT_TRUE(sameModes(pty.modes(), before));
  const std::string output = pty.drain();
  EXPECT_EQ(output.rfind(kTakeBytes, 0), 0u);
  EXPECT_TRUE(endsWith(output, kHandBackBytes));
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalEndingTest,
                         ::testing::Values(EndingCase{"Terminate", SIGTERM},
                                           EndingCase{"Interrupt", SIGINT},
                                           EndingCase{"HangUp", SIGHUP},
                                           EndingCase{"Quit", SIGQUIT},
                                           EndingCase{"Exit", 0}),
                         [](const ::testing::TestParamInfo<EndingCase>& c) {
                           return std::string(c.param.name);
                         });

// Faults of each kind the handlers take, real ones where they can be caused without undefined
// behaviour.
void touchAnInaccessiblePage() {
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile char*>(page) = 1;
}
void touchBeyondTheEndOfAMappedFile() {
  std::FILE* empty = std::tmpfile();
  void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, ::fileno(empty), 0);
  (void)*static_cast<volatile const char*>(page);
}
volatile bool gDeeper = true;
int runOutOfStack(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return gDeeper ? runOutOfStack(depth + 1) + frame[0] : 0;
}
void overflowTheStack() { runOutOfStack(0); }
void arithmeticFault() { ::raise(SIGFPE); }
void illegalInstruction() { __builtin_trap(); }
void abortTheProgram() { std::abort(); }

struct CrashCase {
  const char* name;
  int signal;
  void (*crash)();
};

void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

class TerminalCrashTest : public ::testing::TestWithParam<CrashCase> {};

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kEarlierHandlersExit = 42;
void earlierCrashHandler(int) { ::_exit(kEarlierHandlersExit); }

// Crashes in a child on a terminal of its own, with the crash signals handled before the
// terminal was taken by `earlier` (SIG_DFL: by nobody). Returns the child's wait status.
int crashOnTerminal(PtyPair& pty, void (*crash)(), void (*earlier)(int)) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    for (const int signal : kCrashSignals) ::signal(signal, earlier);
    // Never destroyed: only the signal handler hands the terminal back.
    [[maybe_unused]] auto* term = new terminal::Terminal(pty.slave(), pty.slave());
    crash();
    ::_exit(99);  // not reached
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return status;
}

// A crash hands the terminal back and still ends the program by the signal, core dump and all;
// where something handled crashes before us (a sanitizer's report), that handler gets it.
TEST_P(TerminalCrashTest, HandedBackAndEndedByTheSignal) {
  for (const auto earlier : {SIG_DFL, &earlierCrashHandler}) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const termios before = pty.modes();
    const int status = crashOnTerminal(pty, GetParam().crash, earlier);
    if (earlier == SIG_DFL) {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
      EXPECT_EQ(WEXITSTATUS(status), kEarlierHandlersExit);
    }
    EXPECT_TRUE(sameModes(pty.modes(), before));
    const std::string output = pty.drain();
    EXPECT_EQ(output.rfind(kTakeBytes, 0), 0u);
    EXPECT_TRUE(endsWith(output, kHandBackBytes));
  }
}

INSTANTIATE_TEST_SUITE_P(Crashes, TerminalCrashTest,
                         ::testing::Values(CrashCase{"BadAccess", SIGSEGV, touchAnInaccessiblePage},
                                           CrashCase{"StackOverflow", SIGSEGV, overflowTheStack},
                                           CrashCase{"BusError", SIGBUS,
                                                     touchBeyondTheEndOfAMappedFile},
                                           CrashCase{"ArithmeticFault", SIGFPE, arithmeticFault},
                                           CrashCase{"IllegalInstruction", SIGILL,
                                                     illegalInstruction},
                                           CrashCase{"Abort", SIGABRT, abortTheProgram}),
                         [](const ::testing::TestParamInfo<CrashCase>& c) {
                           return std::string(c.param.name);
                         });

void someoneElsesHandler(int) {}
void handlerBeforeUs(int) {}

// Handing back puts the handlers from before in place again, except where someone installed a
// handler of their own after ours.
TEST(TerminalTest, HandlersInstalledMeanwhileAreKept) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  struct sigaction original[2] {}, after[2]{};
  ::sigaction(SIGTERM, nullptr, &original[0]);
  ::sigaction(SIGSEGV, nullptr, &original[1]);
  ::signal(SIGTERM, handlerBeforeUs);
  ::signal(SIGSEGV, handlerBeforeUs);
  {
    terminal::Terminal term(pty.slave(), pty.slave());
    ::signal(SIGTERM, someoneElsesHandler);
  }
  ::sigaction(SIGTERM, nullptr, &after[0]);
  ::sigaction(SIGSEGV, nullptr, &after[1]);
  ::sigaction(SIGTERM, &original[0], nullptr);
  ::sigaction(SIGSEGV, &original[1], nullptr);
  EXPECT_EQ(after[0].sa_handler, someoneElsesHandler);
  EXPECT_EQ(after[1].sa_handler, handlerBeforeUs);
}

TEST(TerminalTest, StopHandsBackAndContinueTakesAgainWithARedraw) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.modes();
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own whose parent is in the same session: never orphaned, so the stop is not
    // discarded even when the suite itself runs without job control (as under CI).
    ::setpgid(0, 0);
    terminal::Terminal term(pty.slave(), pty.slave());
    ::kill(::getpid(), SIGTSTP);
    // Continued: a redraw must have been asked for.
    const char answer = term.takeRedrawRequest() ? 'y' : 'n';
    [[maybe_unused]] const ssize_t written = ::write(report[1], &answer, 1);
    term.restore();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(sameModes(pty.modes(), before));  // the shell gets its terminal back while stopped
  std::string output = pty.drain();
  EXPECT_TRUE(endsWith(output, kHandBackBytes));
  ::kill(child, SIGCONT);
  char answer = 0;
  ASSERT_EQ(::read(report[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  output = pty.drain();
  EXPECT_EQ(output, std::string(kTakeBytes) + std::string(kHandBackBytes));
  EXPECT_TRUE(sameModes(pty.modes(), before));
  ::close(report[0]);
  ::close(report[1]);
}

TEST(TerminalTest, TooSmallWindowShowsWhyAndWaitsUntilItIsLargeEnough) {
  PtyPair pty(60, 20);
  ASSERT_TRUE(pty.ok());
  terminal::Terminal term(pty.slave(), pty.slave());
  pty.drain();
  terminal::FdOutput output(pty.slave());
  terminal::TerminalDisplay display(output, terminal::DisplayOptions{}, &term);
  terminal::TerminalKeys keys(term.inFd());
  readout::ScreenModel model;
  model.printText("visible at last");

  std::thread program([&] { display.update(model, true); });
  // Broken at blanks to fit the 60 columns, not in the middle of a word.
  // (The terminal's output processing may add carriage returns of its own.)
  const std::string message =
      withoutReturns(terminal::wrapToWidth(terminal::tooSmallMessage(60, 20), 60));
  const std::string shown = withoutReturns(pty.readUntil([&](const std::string& s) {
    return withoutReturns(s).find(message) != std::string::npos;
  }));
  EXPECT_NE(shown.find(message), std::string::npos) << shown;
  EXPECT_EQ(shown.find("visible at last"), std::string::npos);
  // Typed blind, while only the message shows.
  ASSERT_EQ(::write(pty.master(), "xy", 2), 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  pty.resize(100, 30);
  ::kill(::getpid(), SIGWINCH);
  const std::string drawn = pty.readUntil(
      [](const std::string& s) { return s.find("visible at last") != std::string::npos; });
  program.join();
  EXPECT_NE(drawn.find("visible at last"), std::string::npos);
  EXPECT_EQ(keys.pollKey(), "");
  ASSERT_EQ(::write(pty.master(), "z", 1), 1);
  EXPECT_EQ(keys.waitKey(), "z");
}

// A window of 80 by 24, the size many terminals open at: the terminal is asked to grow to 80 by 25
// before anything is refused, and the screen is drawn once it has.
TEST(TerminalTest, AWindowTooSmallIsAskedToGrowFirst) {
  PtyPair pty(80, 24);
  ASSERT_TRUE(pty.ok());
  terminal::Terminal term(pty.slave(), pty.slave());
  pty.drain();
  terminal::FdOutput output(pty.slave());
  terminal::TerminalDisplay display(output, terminal::DisplayOptions{}, &term);
  readout::ScreenModel model;
  model.printText("visible at last");

  std::thread program([&] { display.update(model, true); });
  const std::string asked = pty.readUntil(
      [](const std::string& s) { return s.find("\x1b[8;25;80t") != std::string::npos; });
  EXPECT_EQ(asked.find("\x1b[8;25;80t"), 0u) << "asked before anything else is shown: " << asked;
  pty.resize(80, 25);  // as the terminal does
  ::kill(::getpid(), SIGWINCH);
  const std::string drawn = pty.readUntil(
      [](const std::string& s) { return s.find("visible at last") != std::string::npos; });
  program.join();
  EXPECT_NE(drawn.find("visible at last"), std::string::npos);
}

TEST(TerminalTest, MessagesAreBrokenAtBlanksToFitTheWidth) {
  struct Case {
    const char* text;
    int width;
    const char* wrapped;
  };
  const Case cases[] = {
      {"fits as it is", 20, "fits as it is"},
      {"one two three", 7, "one two\r\nthree"},
      {"exactly seven", 7, "exactly\r\nseven"},
      {"abcdefghij", 4, "abcd\r\nefgh\r\nij"},
      {"a  b", 3, "a b"},
      {"", 10, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(terminal::wrapToWidth(c.text, c.width), c.wrapped) << c.text << " in " << c.width;
}

}  // namespace
