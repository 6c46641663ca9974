// The forms the processor refuses stop it with the instruction's CS:IP and bytes, leaving the
// registers as before; a few undocumented forms it runs do run; the service instruction works
// in the BIOS's segment only.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/cpu/cpu8086.h"
#include "tests/cpu/flat_bus.h"

namespace cpu_tests {
namespace {

using pc::cpu::Cpu;
using pc::cpu::StopReason;

constexpr std::uint16_t kCodeSegment = 0x1234;
constexpr std::uint16_t kCodeOffset = 0x0100;

// The 8086's segment times 16 plus offset: 1234:0100 gives 12440h.
std::uint32_t codeAddress(std::uint16_t seg, std::uint16_t offset) { return (std::uint32_t{seg} << 4) + offset; }

// One refused instruction and what the fault must show of it. reported leaves out prefixes and
// whatever follows the ModRM byte: 8E 2E 00 10 is reported as 8E 2E, and 26 C5 C3 as C5 C3.
struct Refused {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::uint8_t prefixes;  // before the opcode
  std::vector<std::uint8_t> reported;
};

TEST(RefusedOpcodes, StopAtTheirCsIpWithTheirBytes) {
  const Refused cases[] = {
      {.what = "POP CS", .bytes = {0x0F}, .prefixes = 0, .reported = {0x0F}},
      {.what = "a 286 two-byte opcode", .bytes = {0x0F, 0x01, 0xE0}, .prefixes = 0, .reported = {0x0F}},
      {.what = "MOV CS, AX", .bytes = {0x8E, 0xC8}, .prefixes = 0, .reported = {0x8E, 0xC8}},
      {.what = "MOV CS by reg 5", .bytes = {0x8E, 0x2E, 0x00, 0x10}, .prefixes = 0, .reported = {0x8E, 0x2E}},
      {.what = "LEA AX, BX", .bytes = {0x8D, 0xC3}, .prefixes = 0, .reported = {0x8D, 0xC3}},
      {.what = "LES AX, BX", .bytes = {0xC4, 0xC3}, .prefixes = 0, .reported = {0xC4, 0xC3}},
      {.what = "LDS with a prefix", .bytes = {0x26, 0xC5, 0xC3}, .prefixes = 1, .reported = {0xC5, 0xC3}},
      {.what = "CALL FAR register", .bytes = {0xFF, 0xD8}, .prefixes = 0, .reported = {0xFF, 0xD8}},
      {.what = "JMP FAR register", .bytes = {0xFF, 0xE8}, .prefixes = 0, .reported = {0xFF, 0xE8}},
      {.what = "FE /2", .bytes = {0xFE, 0xD0}, .prefixes = 0, .reported = {0xFE, 0xD0}},
      {.what = "FE /3 memory", .bytes = {0xFE, 0x1E, 0x00, 0x20}, .prefixes = 0, .reported = {0xFE, 0x1E}},
      {.what = "FE /4", .bytes = {0xFE, 0xE0}, .prefixes = 0, .reported = {0xFE, 0xE0}},
      {.what = "FE /5", .bytes = {0xFE, 0xE8}, .prefixes = 0, .reported = {0xFE, 0xE8}},
      {.what = "FE /6", .bytes = {0xFE, 0xF0}, .prefixes = 0, .reported = {0xFE, 0xF0}},
      {.what = "FE /7", .bytes = {0xFE, 0x38}, .prefixes = 0, .reported = {0xFE, 0x38}},
      {.what = "the service instruction outside F000h", .bytes = {0xFE, 0xFF, 0x10}, .prefixes = 0,
       .reported = {0xFE, 0xFF}},
      {.what = "REP LOCK with a refused form", .bytes = {0xF3, 0xF0, 0x0F}, .prefixes = 2, .reported = {0x0F}},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    FlatBus bus;
    std::uint32_t at = codeAddress(kCodeSegment, kCodeOffset);
    for (std::uint8_t b : c.bytes) bus.memory[at++] = b;
    Cpu cpu(bus);
    cpu.registers().cs = kCodeSegment;
    cpu.registers().ip = kCodeOffset;
    // A value other than zero, so that a refused form which still wrote or cleared AX would be
    // noticed.
    cpu.registers().ax = 0x1111;
    const pc::cpu::Registers before = cpu.registers();
    ASSERT_EQ(cpu.run(1000), StopReason::Fault);
    EXPECT_EQ(cpu.fault().cs, kCodeSegment);
    // The fault names the start of the whole instruction, prefixes included: for F3 F0 0F it is
    // 0100h, not the 0102h where the opcode lies.
    EXPECT_EQ(cpu.fault().ip, kCodeOffset);
    // Fatal on a mismatch, because the loop below indexes the fault's bytes by the expected
    // length.
    ASSERT_EQ(cpu.fault().length, c.reported.size());
    for (std::size_t i = 0; i < c.reported.size(); ++i) EXPECT_EQ(cpu.fault().bytes[i], c.reported[i]);
    // IP has to be back at the first byte, prefixes included; the second run below depends on it
    // to meet the same instruction and fault again.
    EXPECT_EQ(cpu.registers().ip, before.ip);
    EXPECT_EQ(cpu.registers().sp, before.sp);
    EXPECT_EQ(cpu.registers().ax, before.ax);
    // Refused again where it stopped.
    EXPECT_EQ(cpu.run(2000), StopReason::Fault);
  }
}

// One instruction with the IP and AX expected after a single step from 0000:0100.
struct Runs {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::uint16_t ip;  // after it
  std::uint16_t ax;
};

// The expected values follow from the starting state. With CF set, SALC fills AL with FFh and
// gives 12FFh; with ZF clear, 65 10 jumps from 0102h to 0112h; with OF clear, 60 10 falls through
// to 0102h. F1 40 must take the prefix and INC AX in one step, giving 1235h at 0102h. The escape
// D9 06 00 20 has to skip its two displacement bytes as well, so it ends at 0104h.
TEST(UndocumentedForms, RunAsTheChipDoes) {
  // AX = 1234h, CF set, ZF clear going in.
  const Runs cases[] = {
      {.what = "60h as JO (not taken)", .bytes = {0x60, 0x10}, .ip = 0x102, .ax = 0x1234},
      {.what = "65h as JNZ (taken)", .bytes = {0x65, 0x10}, .ip = 0x112, .ax = 0x1234},
      {.what = "SALC", .bytes = {0xD6}, .ip = 0x101, .ax = 0x12FF},
      {.what = "F1h as LOCK", .bytes = {0xF1, 0x40}, .ip = 0x102, .ax = 0x1235},
      {.what = "82h as 80h", .bytes = {0x82, 0xC0, 0x01}, .ip = 0x103, .ax = 0x1235},
      {.what = "D0h /6 sets all ones", .bytes = {0xD0, 0xF0}, .ip = 0x102, .ax = 0x12FF},
      {.what = "F6h /1 as TEST", .bytes = {0xF6, 0xC8, 0x04}, .ip = 0x103, .ax = 0x1234},
      {.what = "C6h /3 as MOV", .bytes = {0xC6, 0xD8, 0x56}, .ip = 0x103, .ax = 0x1256},
      {.what = "8Ch /4 as MOV from ES", .bytes = {0x8C, 0xE0}, .ip = 0x102, .ax = 0x0000},
      {.what = "an escape to the absent coprocessor", .bytes = {0xD9, 0x06, 0x00, 0x20}, .ip = 0x104, .ax = 0x1234},
      {.what = "WAIT with no coprocessor", .bytes = {0x9B}, .ip = 0x101, .ax = 0x1234},
  };
  for (const Runs& c : cases) {
    SCOPED_TRACE(c.what);
    FlatBus bus;
    std::uint32_t at = codeAddress(0, kCodeOffset);
    for (std::uint8_t b : c.bytes) bus.memory[at++] = b;
    Cpu cpu(bus);
    // Registers not named here start at zero. CS must, since the code was placed in segment 0, and
    // so must ES, which is where 8C E0 gets its expected AX of 0.
    cpu.registers() = {.ax = 0x1234, .sp = 0x8000, .ip = kCodeOffset, .flags = 0xF003};
    // Cycles is the ordinary result of a step: the instruction ran and nothing else stopped the
    // processor.
    ASSERT_EQ(cpu.step(), StopReason::Cycles);
    EXPECT_EQ(cpu.registers().ip, c.ip);
    EXPECT_EQ(cpu.registers().ax, c.ax);
  }
}

// Follows one service call through the whole path: INT 21h stacks FLAGS, CS and IP and jumps
// through its vector to F000:0200, the service instruction there calls onService, and IRET returns
// to the HLT. The stop requested in the callback splits this into two runs, so the state can be
// checked between the service and the IRET.
TEST(ServiceInstruction, CallsTheBusInTheBiosSegmentAndGoesOn) {
  FlatBus bus;
  constexpr std::uint16_t kHandler = 0x0200;
  // FE FF 21 ; IRET at F000:0200, reached by INT 21h.
  bus.load(codeAddress(pc::cpu::kServiceSegment, kHandler),
           {pc::cpu::kServiceOpcode, pc::cpu::kServiceModRM, 0x21, 0xCF});
  // The vector of INT 21h lies at 21h * 4 = 84h: offset first, then segment, each low byte first,
  // so 00 02 00 F0 means F000:0200.
  bus.load(0x21 * 4, {kHandler & 0xFF, kHandler >> 8, 0x00, 0xF0});
  bus.load(codeAddress(0, kCodeOffset), {0xCD, 0x21, 0xF4});  // INT 21h ; HLT
  bus.onService = [](std::uint8_t, Cpu& cpu) {
    cpu.registers().ax = 0xBEEF;
    cpu.requestStop();
  };
  Cpu cpu(bus);
  cpu.registers() = {.sp = 0x8000, .ip = kCodeOffset, .flags = 0xF002};
  ASSERT_EQ(cpu.run(10'000), StopReason::Requested);
  EXPECT_EQ(bus.services, std::vector<std::uint8_t>{0x21});
  EXPECT_EQ(cpu.registers().cs, pc::cpu::kServiceSegment);
  // The stop takes effect after the service instruction is complete, with IP on the IRET, so
  // resuming does not call the service again.
  EXPECT_EQ(cpu.registers().ip, kHandler + pc::cpu::kServiceLength);
  EXPECT_EQ(cpu.run(10'000), StopReason::Halted);
  EXPECT_EQ(cpu.registers().ax, 0xBEEF);
  EXPECT_EQ(cpu.registers().cs, 0);
  // INT 21h takes two bytes and HLT one, so IP ends at 0103h. SP is back at 8000h because IRET
  // popped the six bytes that INT pushed.
  EXPECT_EQ(cpu.registers().ip, kCodeOffset + 3);
  EXPECT_EQ(cpu.registers().sp, 0x8000);
}

}  // namespace
}  // namespace cpu_tests
