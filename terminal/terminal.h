#pragma once
// The owner of the terminal: raw mode (no echo, no line editing; Ctrl-C still interrupts), the
// alternate screen without autowrap, and the promise to hand everything back exactly as it was:
// at the end, on an error, on interrupt, termination or hang-up, around a child program and at
// exit. One at a time per process. A program that only reads keys from it takes less: a key at
// a time without echo, the screen left alone.
#include <termios.h>

#include <chrono>
#include <optional>
#include <string_view>

#include "terminal/escapes.h"

namespace terminal {

// Sent when the terminal is taken: the alternate screen, autowrap off.
inline constexpr std::string_view kTakeBytes =
    escape::kJoined<escape::kAlternateScreenOn, escape::kAutowrapOff>;
// Sent when it is handed back: colours reset, no scroll region, autowrap on, cursor shown, the
// alternate screen left.
inline constexpr std::string_view kHandBackBytes =
    escape::kJoined<escape::kResetAttributes, escape::kNoScrollMargins, escape::kAutowrapOn,
                    escape::kShowCursor, escape::kAlternateScreenOff>;

enum class TerminalUse {
  Screen,  // raw keys, and the alternate screen taken with kTakeBytes
  Keys,    // keys only: the modes of keyModeOf, no bytes sent
};

struct WindowSize {
  int columns = 0;
  int rows = 0;
};

class Terminal {
 public:
  // Takes the terminal whose keys come from `inFd` and whose screen is `outFd`. Throws
  // std::system_error when `inFd` is not a terminal, std::logic_error when it is already taken.
  Terminal(int inFd, int outFd, TerminalUse use = TerminalUse::Screen);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Hands the terminal back for a while (a child program runs) and takes it again.
  void suspend();
  void resume();
  // Hands the terminal back for good and puts back the signal handlers. Safe to call twice.
  void restore();

  int inFd() const { return inFd_; }
  int outFd() const { return outFd_; }
  // The window's size, when the terminal tells it.
  std::optional<WindowSize> size() const;

  // Readable when a redraw is asked for (the window changed, the program was continued).
  int wakeFd() const { return wakeRead_; }
  // True when a redraw was asked for since the last call; clears the request.
  bool takeRedrawRequest();
  // Sleeps until a redraw is asked for, or at most `limit`.
  void waitForRedrawRequest(std::chrono::milliseconds limit);
  // Throws away the keys typed but not yet read.
  void discardTypedKeys();

  // The raw mode made from the terminal's own: no echo, no canonical input, no flow control, no
  // translation of carriage returns or of output; signals kept; reads return from the first byte.
  static termios rawModeOf(const termios& saved);
  // The key mode made from it: only echo and canonical input off; reads return from the first
  // byte.
  static termios keyModeOf(const termios& saved);

 private:
  int inFd_;
  int outFd_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  bool owned_ = false;
};

}  // namespace terminal
