#pragma once
// The page as the emulated PC's host: the machine's idle time goes back to the browser's event
// loop (the program's stack is put aside by ASYNCIFY and taken up again), so the page draws,
// takes keys and answers while a program waits, paces itself or runs in the fast clock.
#include "pc/board/idle_host.h"

namespace web {

class IdleOnPage final : public pc::IdleHost {
 public:
  WallClock::duration idleUntil(WallClock::time_point deadline) override;
  void breathe() override;

  // Ends the current idle wait early (a key came, the machine was switched off).
  static void wake();

 private:
  WallClock::time_point lastTurn_ = WallClock::now();
};

}  // namespace web
