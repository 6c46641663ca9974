// Programs' own code against the host's clock: a key wait in real time sleeps until a key
// wakes it, and on a host without threads (the page) the run idles on the host.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "pc/board/idle_host.h"
#include "pc/pc.h"

namespace {

// An unreadable file comes back empty, and the load assertion in each test is where that would
// show.
std::vector<std::uint8_t> programFile(const std::string& name) {
  std::ifstream in(std::string(PROGRAMS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// RUSAGE_THREAD counts user and system time of the calling thread alone, so this must be called on
// the thread that runs the machine. The typist's time stays out of it.
std::chrono::microseconds threadCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

TEST(CodeRunRealTime, KeyWaitSleepsUntilAKeyWakesIt) {
  pc::Pc machine({.kind = pc::MachineKind::Vesa, .clock = pc::ClockMode::RealTime});
  const std::vector<std::uint8_t> file = programFile("escape_wait.com");
  ASSERT_TRUE(machine.load(file, {}, "escape_wait.com").ok);
  constexpr auto kTypedAfter = std::chrono::milliseconds(400);
  std::thread typist([&machine, kTypedAfter] {
    std::this_thread::sleep_for(kTypedAfter);
    machine.pushKey('x', 0x2D);
  });
  const auto started = std::chrono::steady_clock::now();
  // Both readings stand directly around the run, so loading the program does not count against the
  // limit on processor time.
  const auto cpuBefore = threadCpuTime();
  const pc::Pc::ProgramEnd end = machine.runProgram();
  const auto cpuUsed = threadCpuTime() - cpuBefore;
  const auto waited = std::chrono::steady_clock::now() - started;
  typist.join();
  EXPECT_EQ(end.exitCode, 'x');
  // The lower bound shows that the key ended the wait, and not a tick or an early return.
  EXPECT_GE(waited, kTypedAfter);
  // The wait halts between ticks: a few slices a tick, not a busy loop.
  EXPECT_LT(cpuUsed, std::chrono::milliseconds(80));
  // Ticks went on while it waited (about 7 in 400 ms).
  EXPECT_GE(machine.ticksDelivered(), 5u);
}

class ScriptedHost final : public pc::IdleHost {
 public:
  // Called at the end of each idle with its number, counted from 1. The tests set it after
  // building the machine, since it has to refer to it.
  std::function<void(int idle)> onIdle;
  int idles = 0;
  int turns = 0;

  WallClock::duration idleUntil(WallClock::time_point deadline) override {
    ++idles;
    // A deadline of max means there is no time to wait for. Sleeping would then never end, so the
    // call goes straight on to onIdle, which has to bring the key or the switch-off.
    if (deadline != WallClock::time_point::max()) std::this_thread::sleep_until(deadline);
    if (onIdle) onIdle(idles);
    // Zero tells the machine that the host was not away, so all the time slept counts as time
    // passed.
    return {};
  }
  void breathe() override { ++turns; }
};

TEST(CodeRunOnHost, FastRunGivesTheHostATurnEachTick) {
  ScriptedHost host;
  pc::Pc machine({.kind = pc::MachineKind::Vesa, .clock = pc::ClockMode::Fast, .host = &host});
  const std::vector<std::uint8_t> file = programFile("timer_wait.com");
  ASSERT_TRUE(machine.load(file, {}, "timer_wait.com").ok);
  const pc::Pc::ProgramEnd end = machine.runProgram();
  EXPECT_EQ(end.exitCode, 18);
  // The program counts 18 ticks before it exits, so one turn a tick makes at least 18.
  EXPECT_GE(host.turns, 18);
}

TEST(CodeRunOnHost, KeyWaitIdlesOnTheHostUntilItBringsAKeyOrSwitchesOff) {
  for (const pc::ClockMode clock : {pc::ClockMode::Fast, pc::ClockMode::RealTime}) {
    // The host is declared before the machine that keeps a pointer to it, so it is destroyed after
    // it.
    ScriptedHost host;
    pc::Pc machine({.kind = pc::MachineKind::Vesa, .clock = clock, .host = &host});
    const std::vector<std::uint8_t> file = programFile("escape_wait.com");
    ASSERT_TRUE(machine.load(file, {}, "escape_wait.com").ok);
    host.onIdle = [&machine](int idle) {
      // The first two idles bring nothing, so the machine must go back to the host after an idle
      // without a key instead of ending the wait.
      if (idle == 3) machine.pushKey('k', 0x25);
    };
    EXPECT_EQ(machine.runProgram().exitCode, 'k');
    EXPECT_GE(host.idles, 3);

    ScriptedHost stopping;
    pc::Pc stopped({.kind = pc::MachineKind::Vesa, .clock = clock, .host = &stopping});
    ASSERT_TRUE(stopped.load(file, {}, "escape_wait.com").ok);
    // The switch-off comes from inside the host's idle, on the program's own thread, and
    // runProgram must still return with the reason.
    stopping.onIdle = [&stopped](int) { stopped.powerOff(); };
    EXPECT_EQ(stopped.runProgram().why, pc::Pc::ProgramEnd::Why::PoweredOff);
  }
}

}  // namespace
