#include "web/shared/idle_on_page.h"

#include <emscripten.h>

#include <algorithm>

namespace web {

namespace {

// How long the fast clock may keep the page from its own work before it gives it a turn: about
// a frame of the browser's.
constexpr auto kLongestFastStretch = std::chrono::milliseconds(12);

// Waits in the browser's event loop for `ms` milliseconds (for ever when negative) or until
// page.js's wakeIdle() is called; returns the milliseconds the page was hidden meanwhile.
EM_ASYNC_JS(double, idle_in_page, (double ms), {
  return await Module.pageIdle(ms);
});

EM_JS(void, wake_page_idle, (), {
  Module.wakeIdle();
});

}  // namespace

IdleOnPage::WallClock::duration IdleOnPage::idleUntil(WallClock::time_point deadline) {
  const auto now = WallClock::now();
  double ms = -1.0;  // no deadline: until woken
  if (deadline != WallClock::time_point::max()) {
    ms = std::max(0.0, std::chrono::duration<double, std::milli>(deadline - now).count());
  }
  const double hiddenMs = idle_in_page(ms);
  lastTurn_ = WallClock::now();
  return std::chrono::duration_cast<WallClock::duration>(
      std::chrono::duration<double, std::milli>(hiddenMs));
}

void IdleOnPage::breathe() {
  if (WallClock::now() - lastTurn_ < kLongestFastStretch) return;
  // A turn of the event loop; time the page was hidden passes in the fast clock as any other.
  idle_in_page(0.0);
  lastTurn_ = WallClock::now();
}

void IdleOnPage::wake() { wake_page_idle(); }

}  // namespace web
