/*
 * Ties emulated time to the wall clock by counting both in nanoseconds from origin_. Charges first
 * lift the clock to wall time, and pacing idles away a lead that has grown too large.
 */
#include "pc/board/emulated_clock.h"

#include <algorithm>
#include <thread>

namespace pc {

EmulatedClock::EmulatedClock(ClockMode mode, IdleHost* host)
    : mode_(mode), host_(host), origin_(WallClock::now()) {}

std::uint64_t EmulatedClock::wallNanos() const {
  const auto elapsed = WallClock::now() - origin_;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

EmulatedClock::WallClock::time_point EmulatedClock::wallTimeOf(std::uint64_t emulatedNanos) const {
  return origin_ + std::chrono::nanoseconds(emulatedNanos);
}

std::uint64_t EmulatedClock::chargeRealTime(std::uint64_t costNanos) {
  const std::uint64_t wall = wallNanos();
  std::uint64_t current = now_.load(std::memory_order_acquire);
  std::uint64_t after = 0;
  do {
    // With the clock at 5 ms, the wall at 9 and a cost of 1, this gives 10; with the wall at 3, it
    // gives 6.
    after = std::max(current, wall) + costNanos;
  } while (!now_.compare_exchange_weak(current, after, std::memory_order_acq_rel));
  return after;
}

void EmulatedClock::advanceTo(std::uint64_t t) {
  std::uint64_t current = now_.load(std::memory_order_acquire);
  // A failed exchange reloads `current`, so the clock is never moved back.
  while (current < t && !now_.compare_exchange_weak(current, t, std::memory_order_acq_rel)) {
  }
}

void EmulatedClock::paceRealTime() {
  const std::uint64_t now = nanos();
  if (now <= wallNanos() + kAllowedLead) return;
  if (host_ != nullptr) {
    // Moving origin_ later keeps the time away from appearing as lag to catch up.
    discountWallTime(host_->idleUntil(wallTimeOf(now)));
  } else {
    std::this_thread::sleep_until(wallTimeOf(now));
  }
}

}  // namespace pc
