// The timer tick on the fast clock: the BIOS count, native handlers on vector 1Ch, and ticks held
// back while interrupts are off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "machine_helpers.h"
#include "pc/processor.h"
#include "tests/support/waiting_keys.h"

namespace {

using pc_test::fast;

// Checks how timer ticks reach the BIOS count and a native handler bound to an address and
// installed on vector 1Ch. On the fast clock, time moves when the program spends it through
// ioDelay, or skips ahead to the next tick when the program idles with a handler installed. Ticks
// that fall due while interrupts are off stay pending and are taken later. Handlers can run on
// another thread, so what they share with a test is mostly atomic, and vectors are changed with
// interrupts off wherever a handler could be running.
constexpr machine_services::FarPtr kHandler{0x0810, 0x1F00};
// The period of 65,536 clocks at 1,193,182 Hz is about 54,925.4 microseconds, cut here to whole
// ones. Multiples therefore fall slightly short of the real tick, and tests that need an exact
// count add a margin.
constexpr std::uint64_t kTickMicros = 54'925;

// Stops at the first delay that reaches the target, so it may overshoot by part of one. Each delay
// is also a point where pending ticks can be taken.
void spendMicros(pc::Pc& machine, std::uint64_t micros) {
  const std::uint64_t until = machine.emulatedMicros() + micros;
  while (machine.emulatedMicros() < until) machine.ioDelay();
}

// The limit is in host time, so that a handler that never runs fails the test instead of hanging
// it.
bool waitFor(const std::atomic<int>& count, int atLeast) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (count.load() < atLeast) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(TimerTicks, BiosCountFollowsEmulatedTime) {
  pc::Pc machine(fast());
  const std::uint32_t start = machine.biosTicks();
  EXPECT_GT(start, 0u);  // some time of day
  // 1800B0h is the number of ticks in a day, at which the BIOS count starts again from 0.
  EXPECT_LT(start, 0x1800B0u);
  spendMicros(machine, 10 * kTickMicros + kTickMicros / 2);
  EXPECT_EQ(machine.biosTicks() - start, 10u);
  EXPECT_EQ(machine.ticksDelivered(), 10u);
  // The count also stands in the BIOS data area.
  EXPECT_EQ(machine.readWord(0x40, 0x6C), static_cast<std::uint16_t>((start + 10) & 0xFFFF));
}

TEST(TimerTicks, NativeHandlerOnTheUserVectorRunsOnEveryTick) {
  pc::Pc machine(fast());
  std::atomic<int> calls{0};
  std::atomic<bool> onTimerThread{true};
  const auto mainThread = std::this_thread::get_id();
  machine.bindNative(kHandler, [&] {
    if (std::this_thread::get_id() == mainThread) onTimerThread = false;
    calls.fetch_add(1);
    calls.notify_all();
  });
  const machine_services::FarPtr saved = machine.dosGetVector(0x1C);
  const std::uint32_t startTicks = machine.biosTicks();
  machine.dosSetVector(0x1C, kHandler);
  // Idle with a handler installed: the fast clock skips to each next tick at once.
  ASSERT_TRUE(waitFor(calls, 90));
  // With interrupts off no handler is running or can start, so once the old vector is back the
  // total read below is final.
  machine.disableInterrupts();
  machine.dosSetVector(0x1C, saved);
  machine.enableInterrupts();
  const int total = calls.load();
  EXPECT_GE(total, 90);
  EXPECT_TRUE(onTimerThread.load());
  // The starting count was read before the handler was installed, so the count moves at least once
  // for each call.
  EXPECT_GE(machine.biosTicks() - startTicks, static_cast<std::uint32_t>(total));
  EXPECT_GE(machine.emulatedMicros(), 90 * kTickMicros);
  // Restored: no more calls.
  spendMicros(machine, 3 * kTickMicros);
  EXPECT_EQ(calls.load(), total);
}

TEST(TimerTicks, TicksWaitWhileInterruptsAreOffAndNoneIsLost) {
  pc::Pc machine(fast());
  machine.disableInterrupts();
  // Three times 54,925 is 164,775, just short of the third tick at about 164,776; the extra 1000
  // puts it safely in the past.
  spendMicros(machine, 3 * kTickMicros + 1000);
  EXPECT_EQ(machine.ticksDelivered(), 0u);
  const std::uint32_t heldCount = machine.readWord(0x40, 0x6C);
  machine.enableInterrupts();
  machine.ioDelay();  // the next instruction boundary takes the pending ticks
  EXPECT_EQ(machine.ticksDelivered(), 3u);
  // The cast keeps the sum to 16 bits, as the low word may wrap past FFFFh.
  EXPECT_EQ(machine.readWord(0x40, 0x6C), static_cast<std::uint16_t>(heldCount + 3));
}

TEST(TimerTicks, HandlerIsHeldOffByDisabledInterrupts) {
  pc::Pc machine(fast());
  std::atomic<int> calls{0};
  std::atomic<std::uint64_t> firstCallAt{0};
  machine.bindNative(kHandler, [&] {
    // fetch_add returns the old value, so only the first call records its time.
    if (calls.fetch_add(1) == 0) firstCallAt = machine.emulatedMicros();
  });
  machine.disableInterrupts();
  machine.dosSetVector(0x1C, kHandler);
  spendMicros(machine, 2 * kTickMicros);
  EXPECT_EQ(calls.load(), 0);
  const std::uint64_t enabledAt = machine.emulatedMicros();
  machine.enableInterrupts();
  ASSERT_TRUE(waitFor(calls, 2));
  EXPECT_GE(firstCallAt.load(), enabledAt);
  machine.disableInterrupts();
  // The counters are declared after the machine and destroyed before it, so the vector must leave
  // the handler before the test ends.
  machine.dosSetVector(0x1C, {0xF000, 0xFF53});
  machine.enableInterrupts();
}

TEST(TimerTicks, HandlerMayUseServicesAndTheInterruptFlag) {
  pc::Pc machine(fast());
  std::atomic<int> calls{0};
  std::atomic<int> keysSeen{0};
  machine.bindNative(kHandler, [&] {
    machine.enableInterrupts();  // only sets the flag from inside the handler
    if (machine.biosKeyboard(0x01).available) keysSeen.fetch_add(1);
    machine.disableInterrupts();
    calls.fetch_add(1);
  });
  machine.pushKey('A', 0x1E);
  machine.dosSetVector(0x1C, kHandler);
  ASSERT_TRUE(waitFor(calls, 5));
  machine.disableInterrupts();  // waits for a running handler to finish
  const int stopped = calls.load();
  machine.dosSetVector(0x1C, {0xF000, 0xFF53});
  machine.enableInterrupts();
  // Each call counts its key before it counts itself, so five finished calls mean at least five
  // keys seen.
  EXPECT_GE(keysSeen.load(), 5);
  EXPECT_LE(calls.load(), stopped + 1);
  EXPECT_EQ(pc_test::takeWaitingKeys(machine), 1u);  // the check left the key in the buffer
}

TEST(TimerTicks, HaltTakesOneTickAndReturnsWithInterruptsOff) {
  pc::Pc machine(fast());
  std::atomic<int> calls{0};
  machine.bindNative(kHandler, [&] { calls.fetch_add(1); });
  machine.disableInterrupts();
  machine.dosSetVector(0x1C, kHandler);
  for (int i = 1; i <= 3; ++i) {
    // Interrupts are off outside the wait, so the handler can run only in here, exactly once per
    // wait.
    machine.waitForInterrupt();
    EXPECT_EQ(calls.load(), i);
  }
  spendMicros(machine, 2 * kTickMicros);  // interrupts are off again: the ticks wait
  EXPECT_EQ(calls.load(), 3);
  EXPECT_EQ(machine.ticksDelivered(), 3u);
  EXPECT_GE(machine.emulatedMicros(), 3 * kTickMicros);
  machine.dosSetVector(0x1C, {0xF000, 0xFF53});
  machine.enableInterrupts();
}

TEST(TimerTicks, PowerOffEndsAHaltAtOnce) {
  pc::Pc machine(fast());  // no handler on the user vector: no tick ever comes
  std::atomic<bool> stopped{false};
  std::thread program([&] {
    try {
      machine.waitForInterrupt();
    } catch (const pc::PoweredOff&) {
      stopped = true;
    }
  });
  // Gives the program thread time to enter its wait before the power goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  machine.powerOff();
  program.join();
  EXPECT_TRUE(stopped.load());
  EXPECT_EQ(machine.ticksDelivered(), 0u);
}

TEST(TimerTicks, WaitHookRunsOnceWhenTheProgramReachesItsWait) {
  pc::Pc machine(fast());
  int hooks = 0;
  machine.setWaitHook([&] { ++hooks; });
  machine.bindNative(kHandler, [] {});
  machine.dosSetVector(0x1C, {0x1111, 0x2222});  // not native code: no wait
  EXPECT_EQ(hooks, 0);
  machine.dosSetVector(0x1C, kHandler);
  // The hook has already run when dosSetVector returns. It depends on the address being bound to
  // native code, so bindNative has to come first.
  EXPECT_EQ(hooks, 1);
  machine.dosSetVector(0x1C, {0xF000, 0xFF53});
  machine.dosExit(0);
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(machine.exitCode(), 0);
}

}  // namespace
