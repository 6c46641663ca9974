// MOVSB and MOVSW, which the recorded suite lacks: both directions, REP with CX 0, 1 and 65535,
// a segment override, the wrap at a segment's end and a copy onto itself one byte up, each
// through the page map, with writes through the bus, and all through the bus; and REP STOSW.
// The expected memory is the element-by-element copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/cpu/cpu8086.h"
#include "tests/cpu/flat_bus.h"

namespace cpu_tests {
namespace {

using pc::cpu::Cpu;
using pc::cpu::StopReason;

// The three data segments cover 10000h-1FFFFh, 30000h-3FFFFh and 50000h-5FFFFh. They share no byte
// with each other or with the code at 0000:0100, so even a copy that wraps round its segment
// cannot overwrite the running program.
constexpr std::uint16_t kDs = 0x1000;
constexpr std::uint16_t kEs = 0x3000;
constexpr std::uint16_t kSs = 0x5000;
constexpr std::uint16_t kCodeOffset = 0x0100;
constexpr std::uint8_t kMovsb = 0xA4;
constexpr std::uint8_t kMovsw = 0xA5;
constexpr std::uint8_t kRep = 0xF3;
constexpr std::uint8_t kSsOverride = 0x36;
constexpr std::uint8_t kEsOverride = 0x26;

// Wraps only at the top of the address space. Wrapping inside a segment is up to the caller, who
// must cut the offset to 16 bits first: linear(kEs, FFFFh) is 3FFFFh, and the next byte of that
// word belongs at 30000h, not 40000h.
std::uint32_t linear(std::uint16_t seg, std::uint16_t offset) {
  return ((std::uint32_t{seg} << 4) + offset) & pc::cpu::kAddressMask;
}

// One move and its expected outcome. Without REP, elements is 1 whatever CX holds, and CX must
// survive, so "MOVSB up" expects its 5 back. The After values are written out by hand and checked
// against the model copy before the processor runs.
struct MoveCase {
  const char* what;
  std::vector<std::uint8_t> code;
  bool down = false;
  std::uint16_t cx = 0;
  std::uint16_t si = 0;
  std::uint16_t di = 0;
  std::uint16_t sourceSegment = kDs;
  std::uint32_t elements = 0;
  std::uint16_t siAfter = 0;
  std::uint16_t diAfter = 0;
  std::uint16_t cxAfter = 0;
  // False makes no claim: the block count is then not checked. It is left false for the downward
  // copies and for those landing one byte above their source.
  bool inBlocks = false;  // handed to a bus that takes blocks as runs (at least in part)
};

// Each case runs over four bus set-ups, and each time a plain loop builds the expected memory for
// comparison. Offsets wrap at 64 KB: 65535 words are 1FFFEh bytes, so SI goes from 0000h to FFFEh
// and DI from 0001h to FFFFh, while 65535 bytes downward take SI from 1000h to 1001h.
TEST(StringMoves, CopyElementByElement) {
  const MoveCase cases[] = {
      {.what = "MOVSB up", .code = {kMovsb}, .cx = 5, .si = 0x10, .di = 0x20, .elements = 1,
       .siAfter = 0x11, .diAfter = 0x21, .cxAfter = 5},
      {.what = "MOVSB down", .code = {kMovsb}, .down = true, .si = 0x10, .di = 0x20, .elements = 1,
       .siAfter = 0x0F, .diAfter = 0x1F},
      {.what = "MOVSW up", .code = {kMovsw}, .si = 0x10, .di = 0x21, .elements = 1, .siAfter = 0x12, .diAfter = 0x23},
      {.what = "MOVSW down", .code = {kMovsw}, .down = true, .si = 0x10, .di = 0x20, .elements = 1,
       .siAfter = 0x0E, .diAfter = 0x1E},
      {.what = "REP MOVSB, CX 0", .code = {kRep, kMovsb}, .cx = 0, .si = 0x10, .di = 0x20, .elements = 0,
       .siAfter = 0x10, .diAfter = 0x20},
      {.what = "REP MOVSB, CX 1", .code = {kRep, kMovsb}, .cx = 1, .si = 0x10, .di = 0x20, .elements = 1,
       .siAfter = 0x11, .diAfter = 0x21},
      {.what = "REP MOVSW, CX 1", .code = {kRep, kMovsw}, .cx = 1, .si = 0x10, .di = 0x20, .elements = 1,
       .siAfter = 0x12, .diAfter = 0x22},
      {.what = "REP MOVSB, CX 65535", .code = {kRep, kMovsb}, .cx = 0xFFFF, .si = 0x0003, .di = 0x8001,
       .elements = 0xFFFF, .siAfter = 0x0002, .diAfter = 0x8000, .inBlocks = true},
      {.what = "REP MOVSW, CX 65535, the segments copied round twice", .code = {kRep, kMovsw}, .cx = 0xFFFF,
       .si = 0x0000, .di = 0x0001, .elements = 0xFFFF, .siAfter = 0xFFFE, .diAfter = 0xFFFF, .inBlocks = true},
      {.what = "REP MOVSB down, CX 65535", .code = {kRep, kMovsb}, .down = true, .cx = 0xFFFF, .si = 0x1000,
       .di = 0x7FFF, .elements = 0xFFFF, .siAfter = 0x1001, .diAfter = 0x8000},
      {.what = "SS: REP MOVSB", .code = {kSsOverride, kRep, kMovsb}, .cx = 300, .si = 0x0F80, .di = 0x4000,
       .sourceSegment = kSs, .elements = 300, .siAfter = 0x0F80 + 300, .diAfter = 0x4000 + 300, .inBlocks = true},
      {.what = "REP ES: MOVSW, from the destination's own segment", .code = {kRep, kEsOverride, kMovsw}, .cx = 8,
       .si = 0x0100, .di = 0x0200, .sourceSegment = kEs, .elements = 8, .siAfter = 0x0110, .diAfter = 0x0210, .inBlocks = true},
      {.what = "MOVSW across the end of both segments", .code = {kMovsw}, .si = 0xFFFF, .di = 0xFFFF,
       .elements = 1, .siAfter = 0x0001, .diAfter = 0x0001},
      {.what = "REP MOVSB across the end of both segments", .code = {kRep, kMovsb}, .cx = 40, .si = 0xFFF0,
       .di = 0xFFE8, .elements = 40, .siAfter = 0x0018, .diAfter = 0x0010, .inBlocks = true},
      {.what = "REP MOVSB onto itself one byte up: the first byte repeated", .code = {kRep, kMovsb}, .cx = 5000,
       .si = 0x2000, .di = 0x2001, .sourceSegment = kEs, .elements = 5000, .siAfter = 0x2000 + 5000,
       .diAfter = 0x2001 + 5000},
      {.what = "REP MOVSW onto itself one byte up", .code = {kRep, kMovsw}, .cx = 3000, .si = 0x2000,
       .di = 0x2001, .sourceSegment = kEs, .elements = 3000, .siAfter = 0x2000 + 6000, .diAfter = 0x2001 + 6000},
      {.what = "REP MOVSW onto itself three bytes up", .code = {kRep, kMovsw}, .cx = 3000, .si = 0x2000,
       .di = 0x2003, .sourceSegment = kEs, .elements = 3000, .siAfter = 0x2000 + 6000, .diAfter = 0x2003 + 6000, .inBlocks = true},
  };
  const struct {
    const char* what;
    bool readsDirect;
    bool writesDirect;
    bool blocks;
  } buses[] = {{" (page map)", true, true, false},
               {" (writes through the bus in blocks)", true, false, true},
               {" (writes through the bus byte by byte)", true, false, false},
               {" (bus)", false, false, false}};
  for (const MoveCase& c : cases) {
    for (const auto& way : buses) {
      SCOPED_TRACE(std::string(c.what) + way.what);
      FlatBus bus;
      bus.mapPages(way.readsDirect, way.writesDirect);
      bus.takesBlocks = way.blocks;
      // a * 13 alone repeats every 256 bytes, so equal offsets in two segments would hold equal
      // bytes and a missing copy could go unnoticed. The a / 251 term breaks that repetition.
      for (std::uint32_t a = 0; a < FlatBus::kMemorySize; ++a) bus.memory[a] = static_cast<std::uint8_t>(a * 13 + a / 251);
      std::uint32_t at = linear(0, kCodeOffset);
      for (std::uint8_t b : c.code) bus.memory[at++] = b;
      bus.memory[at] = 0xF4;  // HLT
      const bool words = c.code.back() == kMovsw;
      // Looks only at the byte before the opcode. F3 26 A5 counts as an override; 36 F3 A4 does
      // not and keeps DS at kDs, which still differs from its source segment, SS.
      const bool override = c.code.size() > 1 && c.code[c.code.size() - 2] != kRep;
      // Taken after the code is in place, since the comparison at the end covers all of memory,
      // program included.
      std::vector<std::uint8_t> expected = bus.memory;
      std::uint16_t si = c.si;
      std::uint16_t di = c.di;
      const std::uint16_t size = words ? 2 : 1;
      for (std::uint32_t i = 0; i < c.elements; ++i) {
        // The order matters when a word lands one byte above its source: writing its low byte
        // first would change the high byte still to be read.
        std::uint8_t element[2] = {};  // read whole, then written
        for (std::uint16_t b = 0; b < size; ++b)
          element[b] = expected[linear(c.sourceSegment, static_cast<std::uint16_t>(si + b))];
        for (std::uint16_t b = 0; b < size; ++b) expected[linear(kEs, static_cast<std::uint16_t>(di + b))] = element[b];
        si = static_cast<std::uint16_t>(c.down ? si - size : si + size);
        di = static_cast<std::uint16_t>(c.down ? di - size : di + size);
      }
      // Checks the table against the model, so a wrong entry is not mistaken for a processor
      // error.
      ASSERT_EQ(si, c.siAfter);
      ASSERT_EQ(di, c.diAfter);

      Cpu cpu(bus);
      cpu.registers() = {.cx = c.cx, .sp = 0xFFF0, .si = c.si, .di = c.di, .es = kEs, .cs = 0, .ss = kSs,
                         .ds = override ? std::uint16_t{0x7777} : kDs, .ip = kCodeOffset,
                         .flags = static_cast<std::uint16_t>(0xF002 | (c.down ? pc::cpu::kDirection : 0))};
      // These cases copy within ES without a prefix, so DS itself has to name that segment.
      if (c.sourceSegment == kEs && !override) cpu.registers().ds = kEs;
      ASSERT_EQ(cpu.run(100'000'000), StopReason::Halted);
      EXPECT_EQ(cpu.registers().si, c.siAfter);
      EXPECT_EQ(cpu.registers().di, c.diAfter);
      EXPECT_EQ(cpu.registers().cx, c.cxAfter);
      // IP stands past the HLT: for F3 A4 that is 0100h + 2 + 1 = 0103h.
      EXPECT_EQ(cpu.registers().ip, kCodeOffset + c.code.size() + 1);
      EXPECT_TRUE(bus.memory == expected);
      if (way.blocks && c.inBlocks) {
        // A byte-by-byte copy would leave the same memory, so only this count shows that blocks
        // were really used.
        EXPECT_GT(bus.blocks, 0);
      }
    }
  }
}

// REP STOSW with unlike and like bytes, a REP STOSB, forward and across the segment's end; into
// RAM, and through the bus in blocks and byte by byte.
TEST(StringMoves, RepeatedStoresFillElementByElement) {
  // The first three cases run over the segment's end: from F001h, 5000 words take DI to 1711h, and
  // one word has its low byte at FFFFh and its high byte at 0000h. The downward case passes offset
  // 0 instead, from 0010h to FDB8h.
  const struct {
    const char* what;
    std::uint8_t opcode;
    std::uint16_t ax;
    std::uint16_t di;
    std::uint16_t cx;
    bool down;
  } cases[] = {
      {"REP STOSW, AX 1234h", 0xAB, 0x1234, 0xF001, 5000, false},
      {"REP STOSW, AX 7777h", 0xAB, 0x7777, 0xF000, 5000, false},
      {"REP STOSB", 0xAA, 0x0056, 0xF003, 9000, false},
      {"REP STOSW down", 0xAB, 0xABCD, 0x0010, 300, true},
  };
  for (const auto& c : cases) {
    for (const int way : {0, 1, 2}) {
      const bool writesDirect = way == 0;
      SCOPED_TRACE(std::string(c.what) + (writesDirect ? " (page map)" : way == 1 ? " (bus blocks)" : " (bus bytes)"));
      FlatBus bus;
      bus.mapPages(true, writesDirect);
      bus.takesBlocks = way == 1;
      bus.load(linear(0, kCodeOffset), {kRep, c.opcode, 0xF4});
      std::vector<std::uint8_t> expected = bus.memory;
      const std::uint16_t size = c.opcode == 0xAB ? 2 : 1;
      std::uint16_t di = c.di;
      for (std::uint16_t i = 0; i < c.cx; ++i) {
        // The low byte goes to DI and the high byte to the next offset, in both directions; the
        // direction only decides which way DI moves afterwards.
        expected[linear(kEs, di)] = static_cast<std::uint8_t>(c.ax);
        if (size == 2) expected[linear(kEs, static_cast<std::uint16_t>(di + 1))] = static_cast<std::uint8_t>(c.ax >> 8);
        di = static_cast<std::uint16_t>(c.down ? di - size : di + size);
      }
      Cpu cpu(bus);
      cpu.registers() = {.ax = c.ax, .cx = c.cx, .di = c.di, .es = kEs, .ip = kCodeOffset,
                         .flags = static_cast<std::uint16_t>(0xF002 | (c.down ? pc::cpu::kDirection : 0))};
      ASSERT_EQ(cpu.run(100'000'000), StopReason::Halted);
      EXPECT_EQ(cpu.registers().di, di);
      EXPECT_EQ(cpu.registers().cx, 0);
      EXPECT_TRUE(bus.memory == expected);
    }
  }
}

// A long REP MOVSB cut into many short runs ends as one long run does, with the same cycles.
TEST(StringMoves, ARepeatCutIntoRunsEndsTheSame) {
  FlatBus whole;
  FlatBus pieces;
  for (FlatBus* bus : {&whole, &pieces}) {
    // The fill covers the source segment and stops just below 30000h, where the destination
    // segment begins.
    for (std::uint32_t a = 0; a < 0x30000; ++a) bus->memory[a] = static_cast<std::uint8_t>(a * 7);
    bus->load(linear(0, kCodeOffset), {kRep, kMovsb, 0xF4});
  }
  const pc::cpu::Registers start = {.cx = 20000, .si = 0x0005, .di = 0x0003, .es = kEs, .ds = kDs, .ip = kCodeOffset,
                                    .flags = 0xF002};
  Cpu one(whole);
  one.registers() = start;
  ASSERT_EQ(one.run(1'000'000), StopReason::Halted);
  Cpu many(pieces);
  many.registers() = start;
  int runs = 0;
  // The limit is raised by 100 each time because run() measures it against the total of cycles so
  // far, not as a fresh allowance. The loop ends on any reason other than Cycles, so the checks
  // below must show that the copy really finished.
  for (std::uint64_t until = 100; many.run(until) == StopReason::Cycles; until += 100) ++runs;
  // Ensures that the repeat was interrupted many times over; if run() finished the whole copy
  // before returning, the comparison would prove nothing about resuming.
  EXPECT_GT(runs, 1000);
  EXPECT_TRUE(whole.memory == pieces.memory);
  EXPECT_EQ(one.registers().ip, many.registers().ip);
  EXPECT_EQ(many.registers().cx, 0);
}

}  // namespace
}  // namespace cpu_tests
