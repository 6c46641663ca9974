#pragma once
// The emulated screen in the terminal the program was started from (standard input and output),
// on the thread that calls it: raw keys to the machine's keyboard buffer, the picture redrawn where
// it changed, the terminal handed back at the end and on interrupt, termination and hang-up (those
// end the program at once by the signal).
#include <atomic>
#include <string>

#include "pc/pc.h"

namespace present {

struct TerminalScreenResult {
  std::string error;           // why the terminal could not be taken; empty when it was
  std::string afterwards;      // to write on the ordinary screen once it is handed back
};

// Shows the screen until `programEnded` is true; `endFd` turns readable when it becomes so.
// When the program leaves a graphics screen behind ("/DIS"), `afterwards` holds that picture as
// lines of the terminal's width, to stay in view after the program, as on the DOS screen.
TerminalScreenResult runTerminalScreen(pc::Pc& machine, const std::atomic<bool>& programEnded,
                                       int endFd);

// Why the screen cannot be drawn in the terminal: standard input and output are not both a
// terminal, or the terminal says it takes no control sequences (TERM=dumb). Empty: it can be.
std::string terminalRefusal();
inline bool terminalAvailable() { return terminalRefusal().empty(); }

}  // namespace present
