// Video memory through the windows: planes and the map mask, chain-4, text, the packed window.
#include <gtest/gtest.h>

#include <vector>

#include "machine_helpers.h"

namespace {

using pc_test::fast;

// The four planes are stored interleaved, so plane p of a CPU offset is byte offset * 4 + p.
// Offset 10h in plane 2 is byte 42h.
std::uint8_t plane(const pc::Pc& machine, std::uint32_t offset, int p) {
  return machine.videoMemory()[offset * 4 + static_cast<std::uint32_t>(p)];
}

TEST(PlanarMemory, WritesGoToTheMaskedPlanes) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x12);
  // A word written to an index port puts the low byte in the index and the high byte in the data
  // port after it: index 2, value 5 (binary 0101).
  machine.portOut16(0x3C4, 0x0502);  // map mask: planes 0 and 2
  machine.writeByte(0xA000, 0x0010, 0xAA);
  EXPECT_EQ(plane(machine, 0x10, 0), 0xAA);
  EXPECT_EQ(plane(machine, 0x10, 1), 0x00);
  EXPECT_EQ(plane(machine, 0x10, 2), 0xAA);
  EXPECT_EQ(plane(machine, 0x10, 3), 0x00);
  // Read map select picks the plane a read returns.
  machine.portOut16(0x3CE, 0x0204);
  EXPECT_EQ(machine.readByte(0xA000, 0x0010), 0xAA);
  machine.portOut16(0x3CE, 0x0104);
  EXPECT_EQ(machine.readByte(0xA000, 0x0010), 0x00);
}

// Two copies go to the same 80 addresses, each with one plane enabled, so a copy that ignored the
// mask would overwrite the other's row. The values run from 1 to 50h and from F0h down to A1h;
// they never overlap, so a mix-up shows.
TEST(PlanarMemory, BlockCopiesHonourTheMapMaskPerPlaneRow) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x12);
  const std::uint16_t source = 0x3000;
  for (std::uint16_t i = 0; i < 80; ++i) {
    machine.writeByte(source, i, static_cast<std::uint8_t>(i + 1));
    machine.writeByte(source, static_cast<std::uint16_t>(80 + i), static_cast<std::uint8_t>(0xF0 - i));
  }
  machine.portOut16(0x3C4, 0x0102);
  machine.copyBlock(0xA000, 80, source, 0, 80);
  machine.portOut16(0x3C4, 0x0202);
  machine.copyBlock(0xA000, 80, source, 80, 80);
  machine.portOut16(0x3C4, 0x0F02);
  for (std::uint32_t i = 0; i < 80; ++i) {
    EXPECT_EQ(plane(machine, 80 + i, 0), i + 1);
    EXPECT_EQ(plane(machine, 80 + i, 1), 0xF0 - i);
    EXPECT_EQ(plane(machine, 80 + i, 2), 0);
  }
  // The bytes just before and after the row (80 to 159) must stay untouched.
  EXPECT_EQ(plane(machine, 79, 0), 0);
  EXPECT_EQ(plane(machine, 160, 0), 0);
}

TEST(PlanarMemory, WriteModeZeroUsesBitMaskAndLatches) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x12);
  machine.writeByte(0xA000, 0, 0xFF);    // all planes FFh
  // Read only for its side effect. Without it the masked-out bits of the next write would not be
  // known to be ones.
  machine.readByte(0xA000, 0);           // latches := FFh
  machine.portOut16(0x3CE, 0x0F08);      // bit mask: only the low four bits
  machine.writeByte(0xA000, 0, 0x00);
  // The low four bits come from the data (0) and the high four from the latches (1), giving F0h.
  for (int p = 0; p < 4; ++p) EXPECT_EQ(plane(machine, 0, p), 0xF0);
  // All bits come from the data again; otherwise the mask would still act on the next write.
  machine.portOut16(0x3CE, 0xFF08);
  // Set/reset: plane 1 forced to ones whatever the data.
  machine.portOut16(0x3CE, 0x0200);
  // Index 0 holds the value and index 1 enables it per plane. Both have bit 1 set, so plane 1
  // takes FFh while the other planes take the written 00h.
  machine.portOut16(0x3CE, 0x0201);
  machine.writeByte(0xA000, 1, 0x00);
  EXPECT_EQ(plane(machine, 1, 0), 0x00);
  EXPECT_EQ(plane(machine, 1, 1), 0xFF);
}

// With chain-4 the CPU offset is the index into video memory, so a block copy needs no split by
// plane.
TEST(Chain4Memory, IsLinearAndBlockCopiesAreWhole) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x13);
  machine.writeByte(0xA000, 0x1234, 0x77);
  EXPECT_EQ(machine.videoMemory()[0x1234], 0x77);
  EXPECT_EQ(machine.readByte(0xA000, 0x1234), 0x77);
  std::vector<std::uint8_t> row(320);
  for (std::size_t i = 0; i < row.size(); ++i) {
    // The product wraps at 256, and as 7 is odd the pattern repeats only after 256 bytes, so a
    // shifted copy is noticed.
    row[i] = static_cast<std::uint8_t>(i * 7);
    machine.writeByte(0x3000, static_cast<std::uint16_t>(i), row[i]);
  }
  // The last of the 200 rows, bytes 63680 to 63999, near the end of the 64 KB window.
  machine.copyBlock(0xA000, 320 * 199, 0x3000, 0, 320);
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(machine.videoMemory()[320 * 199 + i], row[i]);
}

TEST(TextMemory, CharactersAndAttributesInterleaveAtB800) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x03);
  EXPECT_EQ(machine.readWord(0xB800, 0), 0x0720);  // cleared to blanks on grey
  machine.writeWord(0xB800, 2, 0x1E41);
  EXPECT_EQ(machine.readByte(0xB800, 2), 0x41);
  EXPECT_EQ(machine.readByte(0xB800, 3), 0x1E);
  // A000h is not decoded in text mode.
  machine.writeByte(0xA000, 0, 0x55);
  // An address that is not decoded reads as FFh; 55h would mean the write had reached memory.
  EXPECT_EQ(machine.readByte(0xA000, 0), 0xFF);
}

TEST(ModeSet, ClearsVideoMemoryUnlessAskedNotTo) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x13);
  machine.writeByte(0xA000, 100, 0x42);
  pc_test::setMode(machine, 0x93);  // bit 7: keep memory
  EXPECT_EQ(machine.readByte(0xA000, 100), 0x42);
  pc_test::setMode(machine, 0x13);
  EXPECT_EQ(machine.readByte(0xA000, 100), 0x00);
}

// Mode 13h opens the window at A000h only, so both text segments read as FFh.
TEST(ModeSet, VideoWindowsOfOtherModesAreNotDecoded) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x13);
  EXPECT_EQ(machine.readByte(0xB800, 0), 0xFF);
  EXPECT_EQ(machine.readByte(0xB000, 0), 0xFF);
}

}  // namespace
