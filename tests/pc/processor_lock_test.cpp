// The processor's lock under contention: every holder is alone, and every waiter gets in.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "pc/processor_lock.h"

namespace {

TEST(ProcessorLock, HoldersAreAloneAndWaitersGetIn) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 20'000;
  pc::ProcessorLock lock;
  int inside = 0;  // guarded by lock
  int total = 0;   // guarded by lock
  bool overlapped = false;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        // Both ways in: a service call tries first, the machine's own work waits.
        std::unique_lock held(lock, std::defer_lock);
        if ((i + t) % 2 == 0 || !held.try_lock()) held.lock();
        if (++inside != 1) overlapped = true;
        ++total;
        --inside;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(total, kThreads * kRounds);
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
}

TEST(ProcessorLock, TakenLockRefusesATry) {
  pc::ProcessorLock lock;
  lock.lock();
  bool tried = true;
  std::thread([&] { tried = lock.try_lock(); }).join();
  EXPECT_FALSE(tried);
  lock.unlock();
}

}  // namespace
