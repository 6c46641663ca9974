#pragma once
// The page's one way for a program to wait: its time goes back to the browser's event loop (the
// program's stack is put aside by ASYNCIFY and taken up again), so the page draws, takes keys and
// answers while a program waits, paces itself or runs fast. The emulated PC takes it as its host
// (web/plates/page_host.h); VEXLOR's keys, screen and pauses wait by it.
#include <chrono>

namespace web {

class IdleOnPage {
 public:
  using WallClock = std::chrono::steady_clock;

  // Gives the page the time until `deadline` (for ever: WallClock::time_point::max()), or less
  // when wake() is called; returns how long the page was hidden meanwhile.
  WallClock::duration idleUntil(WallClock::time_point deadline);
  // Gives the page a turn when the program kept it from its own work for about a frame.
  void breathe();

  // Ends the current idle wait early (a key came, the machine was switched off).
  static void wake();

 private:
  WallClock::time_point lastTurn_ = WallClock::now();
};

}  // namespace web
