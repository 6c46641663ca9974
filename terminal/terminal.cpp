/*
 * Switches a terminal to raw or key mode and returns it to its saved modes afterwards. The
 * constructor saves the modes, claims a process-wide flag, opens a wake pipe and passes the
 * details to the signal layer, which does the switching. Redraw requests arrive as bytes in that
 * pipe. suspend() and resume() switch with the handlers still installed, while restore() undoes
 * the whole setup.
 */
#include "terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "terminal/terminal_signals.h"

namespace terminal {
namespace {

std::atomic<bool> gOwned{false};

void handBackAtExit() { signals::handBackTerminal(); }

void registerExitHandBack() {
  static const bool registered = [] {
    std::atexit(handBackAtExit);
    return true;
  }();
  (void)registered;
}

}  // namespace

termios Terminal::rawModeOf(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the terminal receives exactly what is written
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

termios Terminal::keyModeOf(const termios& saved) {
  termios keys = saved;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  return keys;
}

Terminal::Terminal(int inFd, int outFd, TerminalUse use) : inFd_(inFd), outFd_(outFd) {
  termios saved{};
  if (::tcgetattr(inFd, &saved) != 0)
    throw std::system_error(errno, std::generic_category(), "the keyboard is not a terminal");
  // exchange() tests and claims in one step, so two threads cannot both get past it. It follows
  // tcgetattr(), so a descriptor that is no terminal leaves the flag untouched.
  if (gOwned.exchange(true)) throw std::logic_error("the terminal is already taken");
  owned_ = true;
  int wake[2];
  // Non-blocking, so that draining stops at an empty pipe and a signal handler does not hang on a
  // full one; close-on-exec keeps it out of child programs.
  if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    const int error = errno;
    // The destructor does not run when the constructor throws, so the claim has to be released
    // here.
    gOwned = false;
    owned_ = false;
    throw std::system_error(error, std::generic_category(), "pipe");
  }
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  registerExitHandBack();
  if (use == TerminalUse::Screen) {
    signals::prepare({.inFd = inFd, .outFd = outFd, .saved = saved, .taken = rawModeOf(saved),
                      .takeBytes = kTakeBytes, .handBackBytes = kHandBackBytes,
                      .wakeFd = wakeWrite_});
  } else {
    signals::prepare({.inFd = inFd, .outFd = outFd, .saved = saved, .taken = keyModeOf(saved),
                      .takeBytes = {}, .handBackBytes = {}, .wakeFd = wakeWrite_});
  }
  signals::install();
  signals::takeTerminal();
}

Terminal::~Terminal() { restore(); }

void Terminal::suspend() { signals::handBackTerminal(); }

void Terminal::resume() {
  signals::takeTerminal();
  takeRedrawRequest();  // the caller redraws anyway
}

// The order matters: handing back needs the prepared descriptors, the handlers go before that data
// is cleared, and the pipe closes last so that no redraw request is written to a closed
// descriptor.
void Terminal::restore() {
  if (!owned_) return;
  signals::handBackTerminal();
  signals::uninstall();
  signals::prepare({});
  ::close(wakeRead_);
  ::close(wakeWrite_);
  wakeRead_ = wakeWrite_ = -1;
  owned_ = false;
  gOwned = false;
}

std::optional<WindowSize> Terminal::size() const {
  winsize ws{};
  if (::ioctl(outFd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
    return std::nullopt;
  return WindowSize{ws.ws_col, ws.ws_row};
}

// Requests merge: three window changes leave three bytes, one call reads them all and returns
// true, and the next returns false.
bool Terminal::takeRedrawRequest() {
  if (wakeRead_ < 0) return false;
  bool asked = false;
  char bytes[64];
  while (::read(wakeRead_, bytes, sizeof bytes) > 0) asked = true;
  return asked;
}

// Leaves the bytes in the pipe for takeRedrawRequest() to collect. A signal can end the wait
// before the limit.
void Terminal::waitForRedrawRequest(std::chrono::milliseconds limit) {
  if (wakeRead_ < 0) return;
  pollfd wake{wakeRead_, POLLIN, 0};
  ::poll(&wake, 1, static_cast<int>(limit.count()));
}

void Terminal::discardTypedKeys() { ::tcflush(inFd_, TCIFLUSH); }

}  // namespace terminal
