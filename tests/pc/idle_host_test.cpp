// The machine on a host without threads for it (a web page): the program's own calls deliver the
// timer's ticks, and its waits go to the host, which may bring a key or switch the machine off.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "pc/board/idle_host.h"
#include "pc/pc.h"
#include "pc/processor.h"

namespace {

constexpr machine_services::FarPtr kHandler{0x0810, 0x1F00};
constexpr std::uint64_t kTickMicros = 54'925;

// Sleeps to each deadline (and `late` past it), then does what the test asks of it.
class ScriptedHost final : public pc::IdleHost {
 public:
  std::function<void(int idle)> onIdle;
  WallClock::duration late{};
  bool lateIsAway = false;  // the time past the deadline was spent hidden
  int idles = 0;
  int turns = 0;

  WallClock::duration idleUntil(WallClock::time_point deadline) override {
    ++idles;
    WallClock::duration away{};
    if (deadline != WallClock::time_point::max()) {
      std::this_thread::sleep_until(deadline + late);
      if (lateIsAway) away = WallClock::now() - deadline;
    }
    if (onIdle) onIdle(idles);
    return away;
  }
  void breathe() override { ++turns; }
};

pc::Config onHost(ScriptedHost& host, pc::ClockMode clock) {
  return {.kind = pc::MachineKind::Vesa, .clock = clock, .host = &host};
}

TEST(IdleHost, TimedWaitTakesItsTicksOnTheProgramsThread) {
  ScriptedHost host;
  pc::Pc machine(onHost(host, pc::ClockMode::Fast));
  int calls = 0;
  bool elsewhere = false;
  const auto programThread = std::this_thread::get_id();
  machine.bindNative(kHandler, [&] {
    elsewhere = elsewhere || std::this_thread::get_id() != programThread;
    ++calls;
  });
  machine.disableInterrupts();
  machine.dosSetVector(0x1C, kHandler);
  while (calls < 90) machine.waitForInterrupt();
  machine.enableInterrupts();
  EXPECT_EQ(calls, 90);
  EXPECT_FALSE(elsewhere);
  EXPECT_GE(machine.emulatedMicros(), 90 * kTickMicros);
  // The fast clock skips each halt to its tick, handing the host a turn now and then.
  EXPECT_EQ(host.idles, 0);
  EXPECT_GT(host.turns, 0);
}

TEST(IdleHost, KeyWaitIdlesOnTheHostWithTicksGoingOn) {
  ScriptedHost host;
  pc::Pc machine(onHost(host, pc::ClockMode::RealTime));
  host.onIdle = [&](int idle) {
    if (idle == 3) machine.pushKey('k', 0x25);
  };
  const machine_services::KeyStroke key = machine.biosKeyboard(0x00);
  EXPECT_EQ(key.code, 'k');
  EXPECT_EQ(key.scan, 0x25);
  EXPECT_EQ(host.idles, 3);  // each idle lasts to the next tick
  EXPECT_GE(machine.ticksDelivered(), 2u);
}

TEST(IdleHost, FastKeyWaitIdlesUntilTheHostHasAKey) {
  ScriptedHost host;
  pc::Pc machine(onHost(host, pc::ClockMode::Fast));
  host.onIdle = [&](int) { machine.pushKey(13, 0x1C); };
  EXPECT_EQ(machine.biosKeyboard(0x00).code, 13);
  EXPECT_EQ(host.idles, 1);
  EXPECT_EQ(machine.ticksDelivered(), 0u);  // no time passes while the fast machine waits
}

TEST(IdleHost, SwitchedOffWhileWaitingTheProgramStops) {
  for (const pc::ClockMode clock : {pc::ClockMode::Fast, pc::ClockMode::RealTime}) {
    ScriptedHost host;
    pc::Pc machine(onHost(host, clock));
    host.onIdle = [&](int) { machine.powerOff(); };
    EXPECT_THROW(machine.biosKeyboard(0x00), pc::PoweredOff);
    machine.bindNative(kHandler, [] {});
    EXPECT_THROW(machine.waitForInterrupt(), pc::PoweredOff);
  }
}

TEST(IdleHost, TimeTheHostWasAwayDoesNotPassOnTheMachine) {
  ScriptedHost host;
  host.late = std::chrono::milliseconds(300);
  host.lateIsAway = true;
  pc::Pc machine(onHost(host, pc::ClockMode::RealTime));
  host.onIdle = [&](int idle) {
    if (idle == 3) machine.pushKey('a', 0x1E);
  };
  machine.biosKeyboard(0x00);
  // A tick after each idle before the key's (and one more if building the machine took a tick's
  // time), not the five more that each 300 ms away would bring.
  EXPECT_GE(machine.ticksDelivered(), 2u);
  EXPECT_LE(machine.ticksDelivered(), 4u);
}

}  // namespace
