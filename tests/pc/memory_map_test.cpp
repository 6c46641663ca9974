// The address space: conventional memory, the windows, the ROMs, and how addresses wrap.
#include <gtest/gtest.h>

#include "machine_helpers.h"
#include "pc/machine_table.h"
#include "pc/pc.h"

namespace {

// Checks how segment:offset pairs reach the emulated PC's memory and what answers at addresses and
// ports with nothing behind them. Most cases write through a segment and offset and read back by
// another route, such as a linear peek, so that a wrong address calculation cannot cancel itself
// out. The last test turns to the table of machine kinds and its name lookups.
TEST(MemoryMap, OffsetsWrapWithinTheirSegment) {
  pc::Pc machine(pc_test::fast());
  machine.writeWord(0x1000, 0xFFFF, 0xBEEF);
  EXPECT_EQ(machine.peek(0x1FFFF), 0xEF);
  EXPECT_EQ(machine.peek(0x10000), 0xBE);  // the high byte went to offset 0 of the same segment
  EXPECT_EQ(machine.readWord(0x1000, 0xFFFF), 0xBEEF);
}

TEST(MemoryMap, LinearAddressesWrapAtOneMegabyte) {
  pc::Pc machine(pc_test::fast());
  machine.writeByte(0xFFFF, 0x0020, 0x5A);  // FFFF0h + 20h = 100010h, wraps to 00010h
  EXPECT_EQ(machine.peek(0x00010), 0x5A);
  EXPECT_EQ(machine.readByte(0x0000, 0x0010), 0x5A);
}

TEST(MemoryMap, RomsAreReadOnlyAndUnpopulatedAddressesFloat) {
  pc::Pc machine(pc_test::fast());
  EXPECT_EQ(machine.readWord(0xC000, 0x0000), 0xAA55);
  machine.writeByte(0xC000, 0x0000, 0x12);
  EXPECT_EQ(machine.readByte(0xC000, 0x0000), 0x55);
  EXPECT_EQ(machine.readByte(0xD000, 0x1234), 0xFF);
  machine.writeByte(0xD000, 0x1234, 0x00);
  EXPECT_EQ(machine.readByte(0xD000, 0x1234), 0xFF);
  // Every byte of the video ROM adds up to zero.
  unsigned sum = 0;
  // Adds up the 32 KB from C0000h to C7FFFh. Only the low 8 bits matter: an option ROM's bytes
  // must sum to 0 modulo 256, so a changed ROM byte needs its checksum byte adjusted.
  for (std::uint32_t a = 0xC0000; a < 0xC8000; ++a) sum += machine.peek(a);
  EXPECT_EQ(sum & 0xFF, 0u);
}

TEST(MemoryMap, VideoRomCarriesNoChipsetSignatures) {
  for (auto kind : {pc::MachineKind::Vga, pc::MachineKind::Vesa}) {
    pc::Pc machine(pc_test::fast(kind));
    std::string at7d, at31;
    for (std::uint16_t i = 0; i < 4; ++i) at7d += static_cast<char>(machine.readByte(0xC000, 0x7D + i));
    for (std::uint16_t i = 0; i < 9; ++i) at31 += static_cast<char>(machine.readByte(0xC000, 0x31 + i));
    EXPECT_NE(at7d, "VGA=");
    EXPECT_NE(at31, "761295520");
  }
}

TEST(MemoryMap, TickVectorStartsAtTheBiosReturnStub) {
  pc::Pc machine(pc_test::fast());
  const machine_services::FarPtr tick = machine.dosGetVector(0x1C);
  EXPECT_EQ(tick.segment, 0xF000);
  EXPECT_EQ(machine.readByte(tick.segment, tick.offset), 0xCF);  // IRET
  // Vector 1Ch lies at 4 * 1Ch = 70h in segment 0, offset word first and segment word at 72h.
  // FarPtr lists the segment first, so the two words look swapped against its initialiser below.
  EXPECT_EQ(machine.readWord(0, 0x70), tick.offset);
  EXPECT_EQ(machine.readWord(0, 0x72), tick.segment);
  machine.dosSetVector(0x1C, {0x1234, 0x5678});
  EXPECT_EQ(machine.readWord(0, 0x70), 0x5678);
  EXPECT_EQ(machine.readWord(0, 0x72), 0x1234);
  EXPECT_EQ(machine.dosGetVector(0x1C), (machine_services::FarPtr{0x1234, 0x5678}));
}

TEST(MemoryMap, UnusedPortsReadFloatingBus) {
  pc::Pc machine(pc_test::fast());
  for (int port : {0x3DE, 0x3DF, 0x3CD, 0x3BF, 0x3D8, 0x2E8, 0x1CE}) {
    EXPECT_EQ(machine.portIn8(static_cast<std::uint16_t>(port)), 0xFF) << std::hex << port;
  }
  // The written value must not be remembered: a port that latched it would read back 1Ah.
  machine.portOut8(0x3DE, 0x1A);
  EXPECT_EQ(machine.portIn8(0x3DE), 0xFF);
  // In colour addressing the monochrome CRTC and status ports are not decoded.
  EXPECT_EQ(machine.portIn8(0x3BA), 0xFF);
  EXPECT_EQ(machine.portIn8(0x3B5), 0xFF);
}

TEST(MachineKindNames, RoundTrip) {
  for (const pc::MachineRow& row : pc::machineTable()) {
    EXPECT_EQ(pc::parseMachineKind(row.name), row.kind);
    EXPECT_EQ(pc::machineKindName(row.kind), row.name);
    // Compares addresses, so machineRow has to return a reference to the table's own row and not
    // to a copy.
    EXPECT_EQ(&pc::machineRow(row.kind), &row);
  }
  EXPECT_EQ(pc::parseMachineKind("vesa-nowinfn"), pc::MachineKind::VesaNoWindowFn);
  // Names match by exact case; an unknown or empty name gives no value instead of a default kind.
  EXPECT_FALSE(pc::parseMachineKind("VESA").has_value());
  EXPECT_FALSE(pc::parseMachineKind("").has_value());
}

}  // namespace
