// Programs' own code on the emulated PC: the BIOS and DOS reached by interrupts, the timer's
// interrupt through the 8259, hooks that chain, divide errors, .COM and MZ programs, the
// processor's refusal, and the same run twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "machine_helpers.h"

namespace {

std::vector<std::uint8_t> programFile(const std::string& name) {
  std::ifstream in(std::string(PROGRAMS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Ran {
  pc::Pc::ProgramEnd end;
  std::string printed;
  std::uint64_t ticks = 0;
  std::uint64_t cycles = 0;
  std::vector<pc::MachineEvent> trace;
};

// Runs the program file `name` in the fast clock, with `keys` typed before it starts.
Ran run(const std::string& name, const std::vector<std::pair<std::uint8_t, std::uint8_t>>& keys = {},
        pc::MachineKind kind = pc::MachineKind::Vesa) {
  pc::Pc machine(pc_test::fast(kind));
  Ran ran;
  machine.setOutput([&ran](std::string_view text) { ran.printed += text; });
  machine.setTrace([&ran](const pc::MachineEvent& event) { ran.trace.push_back(event); });
  const std::vector<std::uint8_t> file = programFile(name);
  const pc::LoadResult loaded = machine.load(file, {}, name);
  EXPECT_TRUE(loaded.ok) << name << ": " << loaded.error;
  for (const auto& [code, scan] : keys) machine.pushKey(code, scan);
  ran.end = machine.runProgram();
  ran.ticks = machine.ticksDelivered();
  ran.cycles = machine.cycles();
  return ran;
}

TEST(CodeRun, DosAndBiosCallsAnswerAsOnAPc) {
  const Ran ran = run("dos_calls.com");
  EXPECT_EQ(ran.end.why, pc::Pc::ProgramEnd::Why::Exited);
  EXPECT_EQ(ran.printed, "Hello from DOS!\r\n");
  EXPECT_EQ(ran.end.exitCode, 0x1F) << "version, prefix, vector, ticks, unknown function";
}

TEST(CodeRun, TraceReportsServicesAndTheirInputs) {
  const Ran ran = run("dos_calls.com");
  using Kind = pc::MachineEvent::Kind;
  ASSERT_GE(ran.trace.size(), 9u);
  EXPECT_EQ(ran.trace[0].kind, Kind::Dos);
  EXPECT_EQ(ran.trace[0].in.ax, 0x0900);
  EXPECT_EQ(ran.trace[0].text, "Hello from DOS");
  EXPECT_EQ(ran.trace[1].in.ax, 0x0200);
  EXPECT_EQ(ran.trace[1].in.dx, '!');
  EXPECT_EQ(ran.trace[4].in.ax, 0x3000);
  EXPECT_EQ(ran.trace[5].in.ax, 0x6200);
  EXPECT_EQ(ran.trace[6].in.ax, 0x3521);
  EXPECT_EQ(ran.trace[7].kind, Kind::TimeOfDay);
  EXPECT_EQ(ran.trace[8].in.ax, 0xF700);
  EXPECT_EQ(ran.trace.back().in.ax, 0x4C1F);
}

TEST(CodeRun, UserTickHandlerCountsWhileTheMainLoopHalts) {
  const Ran ran = run("timer_wait.com");
  EXPECT_EQ(ran.end.exitCode, 18);
  EXPECT_GE(ran.ticks, 18u);
  EXPECT_LE(ran.ticks, 19u);
}

TEST(CodeRun, HooksChainToTheVectorsTheyReplace) {
  const Ran ran = run("chain.com");
  EXPECT_EQ(ran.printed, "chained\r\nchained\r\nchained\r\n");
  EXPECT_EQ(ran.end.exitCode, 0x13);
}

TEST(CodeRun, KeyChecksAndWaitsTakeTheScriptedKeys) {
  const Ran ran = run("keys.com", {{'o', 0x18}, {'k', 0x25}, {'\r', 0x1C}});
  EXPECT_EQ(ran.printed, "Yok");
  EXPECT_EQ(ran.end.exitCode, 0x25);
}

TEST(CodeRun, KeyWaitAfterTheKeysCloseGivesEscape) {
  pc::Pc machine(pc_test::fast());
  const std::vector<std::uint8_t> file = programFile("escape_wait.com");
  ASSERT_TRUE(machine.load(file, {}, "ESCAPE_WAIT.COM").ok);
  std::thread closer([&machine] {
    while (machine.cycles() == 0) std::this_thread::yield();
    machine.closeKeys();
  });
  const pc::Pc::ProgramEnd end = machine.runProgram();
  closer.join();
  EXPECT_EQ(end.exitCode, 0x1B);
}

TEST(CodeRun, DivideErrorEndsThroughDosOrReachesTheProgramsHandler) {
  const Ran byDos = run("divide_default.com");
  EXPECT_EQ(byDos.end.why, pc::Pc::ProgramEnd::Why::Exited);
  EXPECT_EQ(byDos.printed, "\r\nDivide overflow\r\n");
  EXPECT_EQ(byDos.end.exitCode, 0);
  EXPECT_EQ(run("divide_handler.com").end.exitCode, 42);
}

TEST(CodeRun, MzProgramRunsWithItsRelocations) {
  const Ran ran = run("relocated.exe");
  EXPECT_EQ(ran.printed, "far and relocated\r\n");
  EXPECT_EQ(ran.end.exitCode, 77);
}

TEST(CodeRun, RefusedInstructionStopsTheMachineNamingItsAddress) {
  const Ran ran = run("refused.com");
  EXPECT_EQ(ran.end.why, pc::Pc::ProgramEnd::Why::Fault);
  EXPECT_EQ(ran.end.exitCode, 127);
  EXPECT_EQ(ran.end.fault, "the processor stopped at 0800:0103: opcode FE FF");
}

TEST(CodeRun, SameProgramGivesTheSameCyclesAndFrames) {
  auto once = [] {
    pc::Pc machine(pc_test::fast(pc::MachineKind::Vga));
    const std::vector<std::uint8_t> file = programFile("draw_and_wait.com");
    EXPECT_TRUE(machine.load(file, {}, "draw_and_wait.com").ok);
    std::uint64_t frameSum = 0;
    machine.setWaitHook([&] {
      const pc::Frame frame = machine.scanOut();
      for (std::uint32_t p : frame.pixels) frameSum = frameSum * 31 + p;
    });
    const pc::Pc::ProgramEnd end = machine.runProgram();
    EXPECT_EQ(end.why, pc::Pc::ProgramEnd::Why::Exited);
    return std::tuple{machine.cycles(), frameSum, machine.emulatedMicros(), end.exitCode};
  };
  const auto first = once();
  const auto second = once();
  EXPECT_EQ(first, second);
  EXPECT_NE(std::get<1>(first), 0u) << "the wait hook saw the picture before the text mode";
  // Four ticks of about 54.9 ms, and the drawing before them.
  EXPECT_GE(std::get<2>(first), 3 * 54'925u);
  EXPECT_LE(std::get<2>(first), 5 * 54'925u + 10'000u);
}

TEST(CodeRun, PowerOffEndsATightLoopAtOnce) {
  pc::Pc machine(pc_test::fast());
  const std::vector<std::uint8_t> file = programFile("endless.com");
  ASSERT_TRUE(machine.load(file, {}, "endless.com").ok);
  std::thread off([&machine] {
    while (machine.cycles() < 1'000'000) std::this_thread::yield();
    machine.powerOff();
  });
  const pc::Pc::ProgramEnd end = machine.runProgram();
  off.join();
  EXPECT_EQ(end.why, pc::Pc::ProgramEnd::Why::PoweredOff);
}

}  // namespace
