#pragma once
// The process-wide part of owning the terminal: what a signal handler needs to hand the terminal
// back (prepared before any handler can run) and the handlers themselves. Everything a handler
// does is async-signal-safe: write(), tcsetattr(), sigaction(), raise().
#include <termios.h>

#include <string_view>

namespace terminal::signals {

// What the handlers work with: the terminal's descriptors, its modes before and while taken, the
// bytes sent on taking it and on handing it back (static text), and the write end of the pipe
// that wakes the program for a redraw. The defaults: no terminal.
struct Prepared {
  int inFd = -1;
  int outFd = -1;
  termios saved{};
  termios taken{};
  std::string_view takeBytes;
  std::string_view handBackBytes;
  int wakeFd = -1;
};
void prepare(const Prepared& prepared);

// Installs the handlers: interrupt, quit, termination and hang-up, and the crashes (a bad memory
// access, a bus error, an arithmetic fault, an illegal instruction, an abort) hand the terminal
// back and end the program by the signal's default action, core dump included; a stop hands it
// back and takes it again on continuing; a window change asks for a redraw. The handlers in place
// before are kept. Gives the thread an alternate signal stack when it has none, so that running
// out of stack still hands the terminal back.
void install();
// Puts back the handlers that were in place before install(), for each signal whose handler is
// still ours (one installed since by someone else stays).
void uninstall();

// Sends the prepared take-over bytes and sets the taken mode / sends the hand-back bytes and sets
// the saved mode. Both only act when the terminal is not already in that state.
void takeTerminal() noexcept;
void handBackTerminal() noexcept;

// Asks for a redraw as a window change does (writes one byte to the wake pipe).
void requestRedraw() noexcept;

}  // namespace terminal::signals
