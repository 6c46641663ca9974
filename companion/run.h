#pragma once
// One run of `readout`: the command line in, the records out, the exit code back.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "companion/pass_runner.h"

namespace companion {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadInput = 1;    // a file could not be read or holds no usable text
inline constexpr int kExitBadCommand = 2;  // a bad option, range or word
inline constexpr int kExitWriteFailed = 3;  // the output could not be written

struct Streams {
  std::ostream& out;
  std::ostream& err;
  bool outIsTerminal = false;  // B and N and the grid's marks in colour
  bool errIsTerminal = false;  // a progress line for searches
  std::function<int()> outError;  // the errno value of a failed write to `out`, when it knows
  // The environment asks for no colour: NO_COLOR set (to anything but nothing), or TERM=dumb.
  bool colourRefused = false;
};

// `passes` runs the search's passes: on threads unless the host has none.
int runCompanion(const std::vector<std::string>& args, Streams io,
                 const PassRunner& passes = threadedPasses());

}  // namespace companion
