#include "terminal/terminal_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>

#include "terminal/terminal_output.h"

namespace terminal::signals {
namespace {

Prepared gTerminal;
volatile sig_atomic_t gTaken = 0;

void onEndingSignal(int signal);
void onCrash(int signal);
void onStop(int signal);
void onContinue(int signal);
void onWindowChange(int signal);

struct HandledSignal {
  int number;
  void (*handler)(int);
  bool keptIgnored;  // left alone when the program was started with it ignored (nohup, jobs)
};

constexpr std::array<HandledSignal, 12> kHandledSignals = {{
    {.number = SIGINT, .handler = onEndingSignal, .keptIgnored = true},
    {.number = SIGQUIT, .handler = onEndingSignal, .keptIgnored = true},
    {.number = SIGTERM, .handler = onEndingSignal, .keptIgnored = true},
    {.number = SIGHUP, .handler = onEndingSignal, .keptIgnored = true},
    {.number = SIGSEGV, .handler = onCrash, .keptIgnored = false},
    {.number = SIGBUS, .handler = onCrash, .keptIgnored = false},
    {.number = SIGFPE, .handler = onCrash, .keptIgnored = false},
    {.number = SIGILL, .handler = onCrash, .keptIgnored = false},
    {.number = SIGABRT, .handler = onCrash, .keptIgnored = false},
    {.number = SIGTSTP, .handler = onStop, .keptIgnored = false},
    {.number = SIGCONT, .handler = onContinue, .keptIgnored = false},
    {.number = SIGWINCH, .handler = onWindowChange, .keptIgnored = false},
}};
std::array<struct sigaction, kHandledSignals.size()> gPrevious{};
std::array<bool, kHandledSignals.size()> gOurs{};  // our handler was installed for that signal
bool gInstalled = false;

// A crash from running out of stack still needs a stack for its handler.
constexpr std::size_t kCrashStackSize = 64 * 1024;
alignas(16) std::array<char, kCrashStackSize> gCrashStack{};

void provideCrashStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t crash{};
  crash.ss_sp = gCrashStack.data();
  crash.ss_size = gCrashStack.size();
  ::sigaltstack(&crash, nullptr);
}

void unblock(int signal) noexcept {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// The signal's default action, taken again now: the program ends as the signal would have ended
// it (a crash with its core dump).
void endByDefaultAction(int signal) noexcept {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  unblock(signal);
  ::raise(signal);
}

// The program ends by the signal, a crash as much as a termination: the terminal first.
void onEndingSignal(int signal) {
  handBackTerminal();
  endByDefaultAction(signal);
}

// A crash hands the terminal back, then goes on to whatever handled it before us (a sanitizer's
// report, say), or else to its default action with the core dump.
void onCrash(int signal) {
  handBackTerminal();
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    if (kHandledSignals[i].number != signal) continue;
    const auto before = gPrevious[i].sa_handler;
    if (before == SIG_DFL || before == SIG_IGN) break;
    ::sigaction(signal, &gPrevious[i], nullptr);
    unblock(signal);
    ::raise(signal);
    return;
  }
  endByDefaultAction(signal);
}

void setHandler(int signal, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (const HandledSignal& other : kHandledSignals) sigaddset(&action.sa_mask, other.number);
  sigdelset(&action.sa_mask, SIGCONT);  // a stop handler must see its own continuation
  action.sa_flags = SA_RESTART | SA_ONSTACK;
  ::sigaction(signal, &action, previous);
}

void onStop(int) {
  const int savedErrno = errno;
  const bool wasTaken = gTaken != 0;
  handBackTerminal();
  ::signal(SIGTSTP, SIG_DFL);
  unblock(SIGTSTP);
  ::raise(SIGTSTP);
  // Continued.
  setHandler(SIGTSTP, onStop, nullptr);
  if (wasTaken) {
    takeTerminal();
    requestRedraw();
  }
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  if (gTaken != 0) {
    // Whoever had the terminal meanwhile may have changed its modes.
    ::tcsetattr(gTerminal.inFd, TCSANOW, &gTerminal.taken);
    requestRedraw();
  }
  errno = savedErrno;
}

void onWindowChange(int) {
  const int savedErrno = errno;
  requestRedraw();
  errno = savedErrno;
}

}  // namespace

void prepare(const Prepared& prepared) { gTerminal = prepared; }

void install() {
  if (gInstalled) return;
  provideCrashStack();
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    const HandledSignal& handled = kHandledSignals[i];
    struct sigaction previous {};
    ::sigaction(handled.number, nullptr, &previous);
    gOurs[i] = !(handled.keptIgnored && previous.sa_handler == SIG_IGN);
    if (gOurs[i]) {
      setHandler(handled.number, handled.handler, &gPrevious[i]);
    } else {
      gPrevious[i] = previous;
    }
  }
  gInstalled = true;
}

void uninstall() {
  if (!gInstalled) return;
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    // A handler someone installed after ours is theirs to keep.
    struct sigaction current {};
    ::sigaction(kHandledSignals[i].number, nullptr, &current);
    if (gOurs[i] && current.sa_handler == kHandledSignals[i].handler)
      ::sigaction(kHandledSignals[i].number, &gPrevious[i], nullptr);
    gOurs[i] = false;
  }
  gInstalled = false;
}

void takeTerminal() noexcept {
  if (gTaken != 0 || gTerminal.inFd < 0) return;
  ::tcsetattr(gTerminal.inFd, TCSANOW, &gTerminal.taken);
  writeAll(gTerminal.outFd, gTerminal.takeBytes.data(), gTerminal.takeBytes.size());
  gTaken = 1;
}

void handBackTerminal() noexcept {
  if (gTaken == 0 || gTerminal.inFd < 0) return;
  gTaken = 0;
  const int savedErrno = errno;
  writeAll(gTerminal.outFd, gTerminal.handBackBytes.data(), gTerminal.handBackBytes.size());
  ::tcsetattr(gTerminal.inFd, TCSANOW, &gTerminal.saved);
  errno = savedErrno;
}

void requestRedraw() noexcept {
  if (gTerminal.wakeFd < 0) return;
  const char byte = 'r';
  // A full pipe already holds a request: nothing is lost when this write is refused.
  [[maybe_unused]] const ssize_t written = ::write(gTerminal.wakeFd, &byte, 1);
}

}  // namespace terminal::signals
