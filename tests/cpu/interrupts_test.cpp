// The interrupt line at the processor: taken between instructions with IF set and not with IF
// clear, not in the shadow of STI, MOV SS or POP SS, waking HLT, and the 8086's return to the
// last prefix of a repeated string instruction it interrupts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/cpu/cpu8086.h"
#include "tests/cpu/flat_bus.h"

namespace cpu_tests {
namespace {

using pc::cpu::Cpu;
using pc::cpu::StopReason;

constexpr std::uint16_t kCode = 0x0100;
constexpr std::uint16_t kHandler = 0x0300;
constexpr std::uint16_t kReturnIpCell = 0x0600;  // where the handler stores the IP it returns to
constexpr std::uint8_t kVector = 0x08;
constexpr std::uint16_t kStackTop = 0x8000;
constexpr std::uint16_t kFlagsIf = 0xF202;
constexpr std::uint16_t kFlagsClear = 0xF002;

// A machine with a handler for kVector that notes the IP it returns to and counts its calls in
// DX, and whose controller lowers the line when the processor takes the interrupt.
struct Machine {
  explicit Machine(std::vector<std::uint8_t> code, std::uint16_t flags) : cpu(bus) {
    std::uint32_t at = kCode;
    for (std::uint8_t b : code) bus.memory[at++] = b;
    // MOV BP,SP ; MOV AX,[BP] ; MOV CS:[0600h],AX ; INC DX ; IRET
    bus.load(kHandler, {0x89, 0xE5, 0x8B, 0x46, 0x00, 0x2E, 0xA3, kReturnIpCell & 0xFF, kReturnIpCell >> 8, 0x42, 0xCF});
    bus.load(kVector * 4, {kHandler & 0xFF, kHandler >> 8, 0, 0});
    bus.vector = kVector;
    bus.onAcknowledge = [this] { cpu.raiseInterruptLine(false); };
    cpu.registers() = {.sp = kStackTop, .ip = kCode, .flags = flags};
  }
  std::uint16_t returnIp() const { return static_cast<std::uint16_t>(bus.memory[kReturnIpCell] | bus.memory[kReturnIpCell + 1] << 8); }
  std::uint16_t calls() const { return cpu.registers().dx; }

  FlatBus bus;
  Cpu cpu;
};

TEST(InterruptLine, TakenBetweenInstructionsWithIfSet) {
  // MOV CX,1 ; MOV CX,2 ; HLT
  Machine m({0xB9, 0x01, 0x00, 0xB9, 0x02, 0x00, 0xF4}, kFlagsIf);
  ASSERT_EQ(m.cpu.step(), StopReason::Cycles);
  m.cpu.raiseInterruptLine(true);
  ASSERT_EQ(m.cpu.step(), StopReason::Cycles);  // the interrupt, then the handler's first instruction
  EXPECT_EQ(m.bus.acknowledged, 1);
  EXPECT_EQ(m.cpu.registers().ip, kHandler + 2);
  EXPECT_FALSE(m.cpu.registers().flags & pc::cpu::kInterrupt);
  EXPECT_EQ(m.cpu.run(10'000), StopReason::Halted);
  EXPECT_EQ(m.returnIp(), kCode + 3);
  EXPECT_EQ(m.calls(), 1);
  EXPECT_EQ(m.cpu.registers().cx, 2);
  EXPECT_EQ(m.cpu.registers().sp, kStackTop);
}

TEST(InterruptLine, WaitsWhileIfIsClear) {
  // MOV CX,1 ; HLT
  Machine m({0xB9, 0x01, 0x00, 0xF4}, kFlagsClear);
  m.cpu.raiseInterruptLine(true);
  EXPECT_EQ(m.cpu.run(10'000), StopReason::Halted);
  EXPECT_EQ(m.cpu.run(20'000), StopReason::Halted);
  EXPECT_EQ(m.cpu.cycles(), 20'000u);
  EXPECT_EQ(m.bus.acknowledged, 0);
  EXPECT_EQ(m.calls(), 0);
}

TEST(TrapFlag, InterruptsAfterEachInstruction) {
  // MOV CX,1 ; MOV CX,2 ; HLT, with TF set: INT 1 after each MOV, never inside the handler.
  Machine m({0xB9, 0x01, 0x00, 0xB9, 0x02, 0x00, 0xF4}, kFlagsClear | pc::cpu::kTrap);
  m.bus.load(1 * 4, {kHandler & 0xFF, kHandler >> 8, 0, 0});
  EXPECT_EQ(m.cpu.run(10'000), StopReason::Halted);
  EXPECT_EQ(m.calls(), 2);
  EXPECT_EQ(m.returnIp(), kCode + 6);
  EXPECT_TRUE(m.cpu.registers().flags & pc::cpu::kTrap);
}

struct Shadow {
  const char* what;
  std::vector<std::uint8_t> code;  // the shadowing instruction, MOV CX,1, MOV CX,2, HLT
  std::uint16_t flags;
  std::uint16_t returnIp;  // after MOV CX,1: the interrupt waits one instruction
};

TEST(InterruptLine, NotInTheShadowOfStiMovSsAndPopSs) {
  const Shadow cases[] = {
      {.what = "STI", .code = {0xFB, 0xB9, 0x01, 0x00, 0xB9, 0x02, 0x00, 0xF4}, .flags = kFlagsClear,
       .returnIp = kCode + 4},
      {.what = "MOV SS,AX", .code = {0x8E, 0xD0, 0xB9, 0x01, 0x00, 0xB9, 0x02, 0x00, 0xF4}, .flags = kFlagsIf,
       .returnIp = kCode + 5},
      {.what = "POP SS", .code = {0x17, 0xB9, 0x01, 0x00, 0xB9, 0x02, 0x00, 0xF4}, .flags = kFlagsIf,
       .returnIp = kCode + 4},
  };
  for (const Shadow& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m(c.code, c.flags);
    ASSERT_EQ(m.cpu.step(), StopReason::Cycles);
    m.cpu.raiseInterruptLine(true);
    ASSERT_EQ(m.cpu.step(), StopReason::Cycles);
    EXPECT_EQ(m.cpu.registers().cx, 1);
    EXPECT_EQ(m.bus.acknowledged, 0);
    EXPECT_EQ(m.cpu.run(10'000), StopReason::Halted);
    EXPECT_EQ(m.returnIp(), c.returnIp);
    EXPECT_EQ(m.calls(), 1);
  }
}

TEST(InterruptLine, WakesHltAndGoesOnAfterIt) {
  // HLT ; MOV CX,5 ; HLT
  Machine m({0xF4, 0xB9, 0x05, 0x00, 0xF4}, kFlagsIf);
  EXPECT_EQ(m.cpu.run(1'000), StopReason::Halted);
  EXPECT_TRUE(m.cpu.halted());
  EXPECT_EQ(m.cpu.cycles(), 1'000u);
  EXPECT_EQ(m.cpu.run(2'000), StopReason::Halted);  // still nothing to wake it
  m.cpu.raiseInterruptLine(true);
  EXPECT_EQ(m.cpu.run(3'000), StopReason::Halted);
  EXPECT_EQ(m.returnIp(), kCode + 1);
  EXPECT_EQ(m.cpu.registers().cx, 5);
  EXPECT_EQ(m.calls(), 1);
}

struct Interrupted {
  const char* what;
  std::vector<std::uint8_t> code;  // the string instruction with its prefixes, then HLT
  bool afterSti;           // interrupted by a line raised before, in STI's shadow; else cut by cycles
  bool overridden;         // ES: before the interrupt
  std::uint16_t returnIp;  // its last prefix
  bool repeatKept;         // the rest is copied (from DS: the override lost); else one more byte
};

// 100 bytes from SI=0 to DI=1000h, with ES's bytes unlike DS's.
TEST(InterruptLine, AnInterruptedRepeatReturnsToItsLastPrefix) {
  constexpr std::uint16_t kDs = 0x2000;
  constexpr std::uint16_t kEs = 0x3000;
  constexpr std::uint16_t kCount = 100;
  constexpr std::uint16_t kTarget = 0x1000;
  constexpr std::uint8_t kFromDs = 0x40;
  constexpr std::uint8_t kFromEs = 0x80;
  const Interrupted cases[] = {
      {.what = "REP MOVSB", .code = {0xF3, 0xA4, 0xF4}, .afterSti = false, .overridden = false,
       .returnIp = kCode, .repeatKept = true},
      {.what = "ES: REP MOVSB goes on from DS", .code = {0x26, 0xF3, 0xA4, 0xF4}, .afterSti = false,
       .overridden = true, .returnIp = kCode + 1, .repeatKept = true},
      {.what = "REP ES: MOVSB moves one more byte only", .code = {0xF3, 0x26, 0xA4, 0xF4}, .afterSti = false,
       .overridden = true, .returnIp = kCode + 1, .repeatKept = false},
      {.what = "STI, ES: REP MOVSB", .code = {0xFB, 0x26, 0xF3, 0xA4, 0xF4}, .afterSti = true, .overridden = true,
       .returnIp = kCode + 2, .repeatKept = true},
  };
  for (const Interrupted& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m(c.code, c.afterSti ? kFlagsClear : kFlagsIf);
    for (std::uint16_t i = 0; i < kCount; ++i) {
      m.bus.memory[(kDs << 4) + i] = static_cast<std::uint8_t>(kFromDs + i);
      m.bus.memory[(kEs << 4) + i] = static_cast<std::uint8_t>(kFromEs + i);
    }
    auto& r = m.cpu.registers();
    r.ds = kDs;
    r.es = kEs;
    r.cx = kCount;
    r.di = kTarget;
    std::uint16_t before = 1;  // STI's shadow lets one element through
    if (!c.afterSti) {
      ASSERT_EQ(m.cpu.run(300), StopReason::Cycles);
      ASSERT_EQ(r.ip, kCode);  // to go on from its first prefix
      before = static_cast<std::uint16_t>(kCount - r.cx);
      ASSERT_GT(before, 1);
      ASSERT_LT(before, kCount);
    }
    m.cpu.raiseInterruptLine(true);
    ASSERT_EQ(m.cpu.run(100'000), StopReason::Halted);
    EXPECT_EQ(m.calls(), 1);
    EXPECT_EQ(m.returnIp(), c.returnIp);
    EXPECT_EQ(r.cx, c.repeatKept ? 0 : kCount - before);
    for (std::uint16_t i = 0; i < kCount; ++i) {
      const std::uint8_t got = m.bus.memory[(kEs << 4) + kTarget + i];
      std::uint8_t expected = 0;
      if (i < before || (!c.repeatKept && i == before))
        expected = static_cast<std::uint8_t>((c.overridden ? kFromEs : kFromDs) + i);
      else if (c.repeatKept)
        expected = static_cast<std::uint8_t>(kFromDs + i);
      EXPECT_EQ(got, expected) << "byte " << i;
    }
  }
}

}  // namespace
}  // namespace cpu_tests
