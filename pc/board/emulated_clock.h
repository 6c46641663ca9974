#pragma once
// The machine's one clock. Every service charges its cost here. In real time the clock is held
// to the wall clock (it never lags it, and a thread that runs ahead sleeps); in fast mode it moves
// only with the costs charged and with the idle time the timer skips.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "pc/board/idle_host.h"

namespace pc {

enum class ClockMode {
  RealTime,  // emulated time held to the wall clock
  Fast,      // emulated time as fast as the host allows, the same tick counts
};

class EmulatedClock {
 public:
  using WallClock = std::chrono::steady_clock;

  // With a `host`, the time a thread would sleep is handed to it (idle_host.h).
  explicit EmulatedClock(ClockMode mode, IdleHost* host = nullptr);

  bool fast() const { return mode_ == ClockMode::Fast; }
  IdleHost* host() const { return host_; }
  std::uint64_t nanos() const { return now_.load(std::memory_order_acquire); }

  // Charges the cost of one operation and returns the time after it. In real time emulated time
  // first catches up with the wall clock, so time spent idle or on a slow host passes on the
  // machine too. Only the holder of the processor lock charges and advances the clock; any thread
  // may read it.
  std::uint64_t charge(std::uint64_t costNanos) {
    if (!fast()) return chargeRealTime(costNanos);
    // Only the holder of the processor lock writes the clock, so a load and a store will do.
    const std::uint64_t after = now_.load(std::memory_order_relaxed) + costNanos;
    now_.store(after, std::memory_order_release);
    return after;
  }
  // Idle time passing: moves emulated time forward to `t` when it is behind.
  void advanceTo(std::uint64_t t);
  // Real time: sleeps the calling thread (or idles on the host) while emulated time leads the
  // wall clock by more than the allowed lead. Fast: returns at once.
  void pace() {
    if (!fast()) paceRealTime();
  }

  // On a host: the wall time the host was away does not pass on the machine (program thread only).
  void discountWallTime(WallClock::duration away) { origin_ += away; }

  WallClock::time_point wallTimeOf(std::uint64_t emulatedNanos) const;
  std::uint64_t wallNanos() const;

  static constexpr std::uint64_t kAllowedLead = 2'000'000;  // 2 ms

 private:
  std::uint64_t chargeRealTime(std::uint64_t costNanos);
  void paceRealTime();

  ClockMode mode_;
  IdleHost* host_;
  WallClock::time_point origin_;
  std::atomic<std::uint64_t> now_{0};
};

}  // namespace pc
