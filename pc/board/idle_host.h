#pragma once
// A host that gives the machine no threads of its own (a web page, whose one thread also draws
// the screen and takes the keys). On such a host the program's thread delivers the timer's ticks
// itself, and it hands the time it would sleep or block to the host instead. Without a host the
// machine runs its timer on a thread of its own and the program's thread sleeps and blocks.
#include <chrono>

namespace pc {

class IdleHost {
 public:
  using WallClock = std::chrono::steady_clock;

  virtual ~IdleHost() = default;

  // Lets wall time pass until `deadline`, or less when the host has something for the machine
  // (a key, a switch-off): the host does its own work meanwhile. Called only while the program
  // holds none of the machine's locks. Returns how much of the time that passed the machine is
  // not to count, because the host was away (a page hidden in the background): it goes on where
  // it was instead of catching up.
  virtual WallClock::duration idleUntil(WallClock::time_point deadline) = 0;
  // The fast clock passed a tick: the host may take a turn, so that a fast run does not keep it
  // from its own work for as long as the run lasts.
  virtual void breathe() = 0;
};

}  // namespace pc
