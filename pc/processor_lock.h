#pragma once
// The lock that holds the processor. Taking it when it is free and giving it up when nobody waits
// are one atomic operation each, with no call into the thread library: the program takes it once
// for every service call. A thread that finds it taken sleeps until it is given up.
#include <atomic>

namespace pc {

class ProcessorLock {
 public:
  bool try_lock() {
    int expected = kFree;
    return state_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire,
                                          std::memory_order_relaxed);
  }

  void lock() {
    int seen = kFree;
    if (state_.compare_exchange_strong(seen, kHeld, std::memory_order_acquire,
                                       std::memory_order_relaxed)) {
      return;
    }
    // Taken: mark it waited for, and sleep until it is given up.
    if (seen != kWaitedFor) seen = state_.exchange(kWaitedFor, std::memory_order_acquire);
    while (seen != kFree) {
      state_.wait(kWaitedFor, std::memory_order_relaxed);
      seen = state_.exchange(kWaitedFor, std::memory_order_acquire);
    }
  }

  void unlock() {
    if (state_.exchange(kFree, std::memory_order_seq_cst) == kWaitedFor) state_.notify_one();
  }

 private:
  static constexpr int kFree = 0;
  static constexpr int kHeld = 1;
  static constexpr int kWaitedFor = 2;  // held, and a thread may be asleep waiting for it

  std::atomic<int> state_{kFree};
};

}  // namespace pc
