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

// A file that cannot be opened gives an empty vector and no failure here, so a wrong name shows up
// at the caller's check of load.
std::vector<std::uint8_t> programFile(const std::string& name) {
  std::ifstream in(std::string(PROGRAMS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// After a refused load the struct goes back as it was built, with no text, no events and zero
// counts, so the caller's own checks fail too and add to the report.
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
  // Output and trace are set before the load and the run, so that the first event of the program
  // is entry 0; the tests below count on those indices.
  machine.setOutput([&ran](std::string_view text) { ran.printed += text; });
  machine.setTrace([&ran](const pc::MachineEvent& event) { ran.trace.push_back(event); });
  const std::vector<std::uint8_t> file = programFile(name);
  const pc::LoadResult loaded = machine.load(file, {}, name);
  EXPECT_TRUE(loaded.ok) << name << ": " << loaded.error;
  if (!loaded.ok) return ran;
  // The keys are queued before the program starts, so its first key check already finds one and no
  // second thread is needed.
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
  // 0x1F is 11111 in binary, as many set bits as the message names checks.
  EXPECT_EQ(ran.end.exitCode, 0x1F) << "version, prefix, vector, ticks, unknown function";
}

TEST(CodeRun, TraceReportsServicesAndTheirInputs) {
  const Ran ran = run("dos_calls.com");
  using Kind = pc::MachineEvent::Kind;
  // This must be an ASSERT: the lines below index up to entry 8, which a shorter trace would not
  // have.
  ASSERT_GE(ran.trace.size(), 9u);
  EXPECT_EQ(ran.trace[0].kind, Kind::Dos);
  // AH holds the DOS function and AL its low byte, so 0x0900 is function 09h. Its text ends before
  // the exclamation mark, which the program prints with the single-character function 02h in the
  // next entry.
  EXPECT_EQ(ran.trace[0].in.ax, 0x0900);
  EXPECT_EQ(ran.trace[0].text, "Hello from DOS");
  EXPECT_EQ(ran.trace[1].in.ax, 0x0200);
  EXPECT_EQ(ran.trace[1].in.dx, '!');
  EXPECT_EQ(ran.trace[4].in.ax, 0x3000);
  EXPECT_EQ(ran.trace[5].in.ax, 0x6200);
  EXPECT_EQ(ran.trace[6].in.ax, 0x3521);
  EXPECT_EQ(ran.trace[7].kind, Kind::TimeOfDay);
  EXPECT_EQ(ran.trace[8].in.ax, 0xF700);
  // Function 4Ch ends the program with AL as its exit code, the same 0x1F that the test above
  // reads from the run's end.
  EXPECT_EQ(ran.trace.back().in.ax, 0x4C1F);
}

TEST(CodeRun, NativeServiceCallsTraceAsTheCodesDo) {
  pc::Pc machine(pc_test::fast());
  std::vector<pc::MachineEvent> trace;
  machine.setTrace([&trace](const pc::MachineEvent& event) { trace.push_back(event); });
  pc_test::setMode(machine, 0x13);
  // A word written to a port counts as two byte writes, low byte first: 0x0F02 to 3C4h must trace
  // as 02h to 3C4h and then 0Fh to 3C5h.
  machine.portOut16(0x3C4, 0x0F02);
  const machine_services::PortWrite writes[] = {{0x3C8, 7}, {0x3C9, 1}};
  machine.portOutSequence(writes);
  // Function 25h takes the vector number in AL and the handler in DS:DX, so the native call must
  // trace as AX 251Ch with segment 0x1234 in ds and offset 0x5678 in dx.
  machine.dosSetVector(0x1C, {0x1234, 0x5678});
  machine.biosKeyboard(0x01);
  using Kind = pc::MachineEvent::Kind;
  // The whole list is compared, so an extra event, another order or a value in a field left at its
  // default here fails the test.
  const std::vector<pc::MachineEvent> expected{
      {.kind = Kind::Video, .in = {.ax = 0x0013}},
      {.kind = Kind::PortWrite, .port = 0x3C4, .value = 0x02},
      {.kind = Kind::PortWrite, .port = 0x3C5, .value = 0x0F},
      {.kind = Kind::PortWrite, .port = 0x3C8, .value = 7},
      {.kind = Kind::PortWrite, .port = 0x3C9, .value = 1},
      {.kind = Kind::Dos, .in = {.ax = 0x251C, .dx = 0x5678}, .ds = 0x1234},
      {.kind = Kind::Keyboard, .in = {.ax = 0x0100}},
  };
  EXPECT_EQ(trace, expected);
}

TEST(CodeRun, UserTickHandlerCountsWhileTheMainLoopHalts) {
  const Ran ran = run("timer_wait.com");
  // The exit code is the program's own count and ticks is the machine's. The range below leaves
  // room for one tick outside that count, before the handler is set or after its last call.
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
  // 0x25 is the scan code pushed with 'k', so the scan code has to travel with its character
  // through the queue.
  EXPECT_EQ(ran.end.exitCode, 0x25);
}

TEST(CodeRun, KeyWaitAfterTheKeysCloseGivesEscape) {
  pc::Pc machine(pc_test::fast());
  const std::vector<std::uint8_t> file = programFile("escape_wait.com");
  ASSERT_TRUE(machine.load(file, {}, "ESCAPE_WAIT.COM").ok);
  // runProgram holds this thread until the program ends, so the keys are closed from another. It
  // waits for the first cycles, so the close comes during the run and not before it. The load is
  // asserted before the thread exists, as leaving the test with an unjoined thread would end the
  // whole process.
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
  // A divide error the program does not handle is an ordinary end through DOS, with a message and
  // exit code 0, and not a Fault, which is kept for a machine that cannot go on.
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

TEST(CodeRun, ComProgramsReturnThroughThePrefixAndKeepToTheirSize) {
  const Ran ran = run("com_return.com");
  EXPECT_EQ(ran.end.why, pc::Pc::ProgramEnd::Why::Exited);
  EXPECT_EQ(ran.printed, "returned");
  // A .COM program's plain return lands at offset 0 of its prefix, where an INT 20h stands. That
  // interrupt has no function number, and the trace gives it as AX 0.
  EXPECT_EQ(ran.trace.back().in.ax, 0x0000) << "INT 20h";
  pc::Pc machine(pc_test::fast());
  // A .COM shares one 64 KB segment with its 256-byte prefix: 65,536 - 256 = 65,280 bytes is the
  // largest file, and one byte more is refused. The bytes are filler and are not run.
  const std::vector<std::uint8_t> largest(65'280, 0x90);
  EXPECT_TRUE(machine.load(largest, {}, "BIG.COM").ok);
  const std::vector<std::uint8_t> tooLarge(65'281, 0x90);
  // The mixed case of the name matters: the size message for .COM files must come for "big.Com" as
  // well.
  const pc::LoadResult refused = machine.load(tooLarge, {}, "big.Com");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("too big for a .COM"), std::string::npos) << refused.error;
  EXPECT_FALSE(machine.load(largest, {}, "BIG.EXE").ok) << "no MZ signature, no .COM name";
}

// Where the presenter's hook comes in a code run: how far the trace had got and what the machine
// had done by then.
struct HookMoment {
  // The first three fields are taken at the hook's first call and then stay; calls goes on
  // counting.
  std::size_t traced = 0;
  std::uint64_t ticks = 0;
  bool exited = false;
  int calls = 0;
};

HookMoment hookMomentOf(const std::string& name, bool typeAKey = false) {
  pc::Pc machine(pc_test::fast());
  std::vector<pc::MachineEvent> trace;
  HookMoment moment;
  machine.setOutput([](std::string_view) {});
  machine.setTrace([&trace](const pc::MachineEvent& event) { trace.push_back(event); });
  machine.setWaitHook([&] {
    if (moment.calls++ == 0) {
      moment.traced = trace.size();
      moment.ticks = machine.ticksDelivered();
      moment.exited = machine.exitCode().has_value();
    }
    // The key comes from inside the hook, since a program in a key wait would otherwise have
    // nothing to end it. One call in all then shows that the first key was enough.
    if (typeAKey) machine.pushKey('q', 0x10);
  });
  const std::vector<std::uint8_t> file = programFile(name);
  EXPECT_TRUE(machine.load(file, {}, name).ok);
  EXPECT_EQ(machine.runProgram().why, pc::Pc::ProgramEnd::Why::Exited) << name;
  return moment;
}

TEST(CodeRun, WaitHookComesOnceAtTheProgramsWait) {
  const HookMoment keyWait = hookMomentOf("escape_wait.com", true);
  EXPECT_EQ(keyWait.calls, 1);
  EXPECT_EQ(keyWait.traced, 1u) << "at the key wait's INT 16h";
  const HookMoment tickHandler = hookMomentOf("timer_wait.com");
  // A traced call is already in the list when the hook comes, so the 25h is the second event here.
  // The dimming case differs: its count of 2 stops short of the data write about to happen.
  EXPECT_EQ(tickHandler.traced, 2u) << "at the 25h that sets the tick vector";
  EXPECT_EQ(tickHandler.ticks, 0u);
  const HookMoment directWrite = hookMomentOf("chain.com");
  EXPECT_EQ(directWrite.traced, 2u) << "at the direct write into the vector table";
  const HookMoment dimming = hookMomentOf("dac_dim.com");
  EXPECT_EQ(dimming.traced, 2u) << "mode set, DAC index: just before the dimming data write";
  // This program ends without any of the waits above, so the hook comes at its end, with the exit
  // code already set.
  const HookMoment atExit = hookMomentOf("dos_calls.com");
  EXPECT_TRUE(atExit.exited);
}

TEST(CodeRun, RefusedInstructionStopsTheMachineNamingItsAddress) {
  const Ran ran = run("refused.com");
  EXPECT_EQ(ran.end.why, pc::Pc::ProgramEnd::Why::Fault);
  EXPECT_EQ(ran.end.exitCode, 127);
  // A .COM is entered at offset 100h, so 0103 is the fourth byte of the file. Opcode FE is defined
  // for INC and DEC alone, register fields 0 and 1; the second byte FF has 7 there.
  EXPECT_EQ(ran.end.fault, "the processor stopped at 0800:0103: opcode FE FF");
}

TEST(CodeRun, SameProgramGivesTheSameCyclesAndFrames) {
  auto once = [] {
    // Each run gets a new machine, so nothing of the first can carry over into the second.
    pc::Pc machine(pc_test::fast(pc::MachineKind::Vga));
    const std::vector<std::uint8_t> file = programFile("draw_and_wait.com");
    EXPECT_TRUE(machine.load(file, {}, "draw_and_wait.com").ok);
    // The sum depends on the order of the pixels, as each step multiplies by 31 first, so the same
    // colours in other places give another number. It wraps at 64 bits, which unsigned arithmetic
    // allows.
    std::uint64_t frameSum = 0;
    machine.setWaitHook([&] {
      const pc::Frame frame = machine.scanOut();
      for (std::uint32_t p : frame.pixels) frameSum = frameSum * 31 + p;
    });
    const pc::Pc::ProgramEnd end = machine.runProgram();
    EXPECT_EQ(end.why, pc::Pc::ProgramEnd::Why::Exited);
    // Mode 13h's frame, as REP STOSB and REP MOVSB left it: colour 1 above row 100, the
    // pattern's 64 bytes at the start of each row below.
    constexpr std::size_t kRow = 320;
    const std::uint8_t* screen = machine.videoMemory();
    EXPECT_EQ(screen[0], 1);
    EXPECT_EQ(screen[99 * kRow + 319], 1);
    EXPECT_EQ(screen[100 * kRow + 5], 5);
    EXPECT_EQ(screen[199 * kRow + 63], 63);
    EXPECT_EQ(screen[100 * kRow + 64], 0);
    return std::tuple{machine.cycles(), frameSum, machine.emulatedMicros(), end.exitCode};
  };
  const auto first = once();
  const auto second = once();
  EXPECT_EQ(first, second);
  EXPECT_NE(std::get<1>(first), 0u) << "the wait hook saw the picture before the text mode";
  // Four ticks of about 54.9 ms, and the drawing before them.
  EXPECT_GE(std::get<2>(first), 3 * 54'925u);
  // The bounds are 164,775 and 284,625 microseconds. Four ticks span at least three whole periods,
  // since the first may come soon after the wait begins.
  EXPECT_LE(std::get<2>(first), 5 * 54'925u + 10'000u);
}

TEST(CodeRun, GatheredDacWritesLeaveTheClockWhereWritesOneByOneWould) {
  // The processor hands a loop's DAC writes over together; the clock then stands at each write
  // only where the trace looks (traced), else once at the end. The timer's count read after
  // them, the cycles and the emulated time agree either way.
  auto once = [](bool traced) {
    pc::Pc machine(pc_test::fast(pc::MachineKind::Vga));
    std::size_t writes = 0;
    // The trace is set in one of the two runs alone, because its presence is what makes the
    // machine bring the clock up to date at each write.
    if (traced) {
      machine.setTrace([&writes](const pc::MachineEvent& event) {
        if (event.kind == pc::MachineEvent::Kind::PortWrite) ++writes;
      });
    }
    const std::vector<std::uint8_t> file = programFile("dac_then_clock.com");
    EXPECT_TRUE(machine.load(file, {}, "dac_then_clock.com").ok);
    const pc::Pc::ProgramEnd end = machine.runProgram();
    EXPECT_EQ(end.why, pc::Pc::ProgramEnd::Why::Exited);
    if (traced) {
      EXPECT_EQ(writes, 3'002u) << "the index, 3,000 data writes and the timer's latch";
    }
    return std::tuple{end.exitCode, machine.cycles(), machine.emulatedMicros()};
  };
  EXPECT_EQ(once(true), once(false));
}

TEST(CodeRun, NothingRunsWithoutAProgram) {
  pc::Pc machine(pc_test::fast());
  const pc::Pc::ProgramEnd end = machine.runProgram();
  EXPECT_EQ(end.why, pc::Pc::ProgramEnd::Why::Fault);
  EXPECT_EQ(end.fault, "no program loaded");
}

TEST(CodeRun, PowerOffEndsATightLoopAtOnce) {
  pc::Pc machine(pc_test::fast());
  const std::vector<std::uint8_t> file = programFile("endless.com");
  ASSERT_TRUE(machine.load(file, {}, "endless.com").ok);
  // The million cycles put the switch-off well inside the loop. A machine that did not notice it
  // there would hang this test rather than fail it.
  std::thread off([&machine] {
    while (machine.cycles() < 1'000'000) std::this_thread::yield();
    machine.powerOff();
  });
  const pc::Pc::ProgramEnd end = machine.runProgram();
  off.join();
  EXPECT_EQ(end.why, pc::Pc::ProgramEnd::Why::PoweredOff);
}

}  // namespace
