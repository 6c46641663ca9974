// The BIOS keyboard service over the keyboard buffer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "machine_helpers.h"

namespace {

using pc_test::fast;

// Checks the BIOS keyboard service with keys put straight into the emulated machine's buffer:
// function 01h looks at the next key without taking it, and function 00h takes it, waiting if
// there is none. In the waiting cases a second thread pushes a key or closes the keys while the
// test thread sits in the read, and is joined before the machine goes away.
TEST(Keyboard, CheckLeavesTheKeyAndReadTakesIt) {
  pc::Pc machine(fast());
  EXPECT_FALSE(machine.biosKeyboard(0x01).available);
  machine.pushKey(0x0D, 0x1C);
  machine.pushKey(0x00, 0x3B);  // F1: no character code
  const machine_services::KeyStroke checked = machine.biosKeyboard(0x01);
  EXPECT_TRUE(checked.available);
  EXPECT_EQ(checked.code, 0x0D);
  const machine_services::KeyStroke first = machine.biosKeyboard(0x00);
  EXPECT_EQ(first.code, 0x0D);
  EXPECT_EQ(first.scan, 0x1C);
  const machine_services::KeyStroke second = machine.biosKeyboard(0x00);
  EXPECT_EQ(second.code, 0x00);
  EXPECT_EQ(second.scan, 0x3B);
  EXPECT_FALSE(machine.biosKeyboard(0x01).available);
}

TEST(Keyboard, BufferHoldsFifteenKeys) {
  pc::Pc machine(fast());
  // The codes run from 'a' to 't'. Reading back 'a' to 'o' shows that a full buffer drops the
  // newest key instead of overwriting the oldest.
  for (int i = 0; i < 20; ++i) machine.pushKey(static_cast<std::uint8_t>('a' + i), 0);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(machine.biosKeyboard(0x00).code, 'a' + i);
  EXPECT_FALSE(machine.biosKeyboard(0x01).available);  // the five past the fifteenth were lost
}

TEST(Keyboard, ReadWaitsForAKeyFromAnotherThread) {
  pc::Pc machine(fast());
  constexpr auto kTypingDelay = std::chrono::milliseconds(50);
  // Timed from before the presenter starts, so the key comes at least kTypingDelay later
  // however the two threads are scheduled.
  const auto before = std::chrono::steady_clock::now();
  std::thread presenter([&] {
    std::this_thread::sleep_for(kTypingDelay);
    machine.pushKey('x', 0x2D);
  });
  const machine_services::KeyStroke key = machine.biosKeyboard(0x00);
  const auto waited = std::chrono::steady_clock::now() - before;
  presenter.join();
  EXPECT_EQ(key.code, 'x');
  EXPECT_GE(waited, kTypingDelay);
}

TEST(Keyboard, ClosedKeysGiveEscapeInsteadOfWaiting) {
  pc::Pc machine(fast());
  machine.pushKey('q', 0x10);
  machine.closeKeys();
  EXPECT_EQ(machine.biosKeyboard(0x00).code, 'q');  // what was typed still comes first
  // Two reads, because Escape has to come on each read and not once as a queued key; the check
  // below finds the buffer empty.
  for (int i = 0; i < 2; ++i) {
    const machine_services::KeyStroke key = machine.biosKeyboard(0x00);
    EXPECT_EQ(key.code, 0x1B);
    EXPECT_EQ(key.scan, 0x01);
  }
  EXPECT_FALSE(machine.biosKeyboard(0x01).available);
}

TEST(Keyboard, CloseWakesAWaitingRead) {
  pc::Pc machine(fast());
  std::thread presenter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    machine.closeKeys();
  });
  // If the close happens to come before this read, the result is the same Escape.
  EXPECT_EQ(machine.biosKeyboard(0x00).code, 0x1B);
  presenter.join();
}

TEST(Keyboard, TicksGoOnWhileTheProgramWaitsForAKey) {
  // Needs the real-time clock, since the ticks are compared with a sleep in host time.
  pc::Pc machine({pc::MachineKind::Vesa, pc::ClockMode::RealTime});
  const std::uint32_t before = machine.biosTicks();
  std::thread presenter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    machine.pushKey(' ', 0x39);
  });
  machine.biosKeyboard(0x00);
  presenter.join();
  const std::uint32_t ticks = machine.biosTicks() - before;
  EXPECT_GE(ticks, 4u);  // 300 ms is about 5.5 ticks
  EXPECT_LE(ticks, 8u);
}

}  // namespace
