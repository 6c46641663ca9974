#include "terminal/terminal_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "terminal/terminal.h"
#include "terminal/terminal_output.h"

namespace terminal::signals {
namespace {

int gInFd = -1;
int gOutFd = -1;
int gWakeFd = -1;
termios gSaved{};
termios gRaw{};
volatile sig_atomic_t gTaken = 0;

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr std::array<int, 7> kHandledSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP,
                                                SIGTSTP, SIGCONT, SIGWINCH};
std::array<struct sigaction, kHandledSignals.size()> gPrevious{};
bool gInstalled = false;

void unblock(int signal) noexcept {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void onEndingSignal(int signal) {
  handBackTerminal();
  ::signal(signal, SIG_DFL);
  unblock(signal);
  ::raise(signal);
}

void onStop(int signal);

void setHandler(int signal, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int other : kHandledSignals) sigaddset(&action.sa_mask, other);
  sigdelset(&action.sa_mask, SIGCONT);  // a stop handler must see its own continuation
  action.sa_flags = SA_RESTART;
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
    ::tcsetattr(gInFd, TCSANOW, &gRaw);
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

void prepare(int inFd, int outFd, const termios& saved, const termios& raw, int wakeFd) {
  gInFd = inFd;
  gOutFd = outFd;
  gSaved = saved;
  gRaw = raw;
  gWakeFd = wakeFd;
}

void install() {
  if (gInstalled) return;
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    const int signal = kHandledSignals[i];
    void (*handler)(int) = onEndingSignal;
    if (signal == SIGTSTP) handler = onStop;
    if (signal == SIGCONT) handler = onContinue;
    if (signal == SIGWINCH) handler = onWindowChange;
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    // A signal the program was started with ignored (nohup, a background job) stays ignored.
    const bool ending =
        std::find(kEndingSignals.begin(), kEndingSignals.end(), signal) != kEndingSignals.end();
    if (ending && previous.sa_handler == SIG_IGN) {
      gPrevious[i] = previous;
      continue;
    }
    setHandler(signal, handler, &gPrevious[i]);
  }
  gInstalled = true;
}

void uninstall() {
  if (!gInstalled) return;
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i)
    ::sigaction(kHandledSignals[i], &gPrevious[i], nullptr);
  gInstalled = false;
}

void takeTerminal() noexcept {
  if (gTaken != 0 || gInFd < 0) return;
  ::tcsetattr(gInFd, TCSANOW, &gRaw);
  writeAll(gOutFd, kTakeBytes.data(), kTakeBytes.size());
  gTaken = 1;
}

void handBackTerminal() noexcept {
  if (gTaken == 0 || gInFd < 0) return;
  gTaken = 0;
  const int savedErrno = errno;
  writeAll(gOutFd, kHandBackBytes.data(), kHandBackBytes.size());
  ::tcsetattr(gInFd, TCSANOW, &gSaved);
  errno = savedErrno;
}

bool terminalTaken() noexcept { return gTaken != 0; }

void requestRedraw() noexcept {
  if (gWakeFd < 0) return;
  const char byte = 'r';
  // A full pipe already holds a request: nothing is lost when this write is refused.
  [[maybe_unused]] const ssize_t written = ::write(gWakeFd, &byte, 1);
}

}  // namespace terminal::signals
