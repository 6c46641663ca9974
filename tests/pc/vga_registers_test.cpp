// The VGA's register files as the ports show them.
#include <gtest/gtest.h>

#include <vector>

#include "machine_helpers.h"

namespace {

using pc_test::fast;
using pc_test::readIndexed;

TEST(AttributeController, FlipFlopAlternatesIndexAndDataAndStatusReadResetsIt) {
  pc::Pc machine(fast());
  // Reading 3DAh first puts the flip-flop in a known state, since port 3C0h takes index and data
  // in turn.
  machine.portIn8(0x3DA);
  machine.portOut8(0x3C0, 0x25);  // index 5, screen on
  machine.portOut8(0x3C0, 0x2A);  // data
  EXPECT_EQ(machine.portIn8(0x3C0), 0x25);
  EXPECT_EQ(machine.portIn8(0x3C1), 0x2A);
  // The next write is an index again.
  machine.portOut8(0x3C0, 0x26);
  EXPECT_EQ(machine.portIn8(0x3C0), 0x26);
  // Half-way (index written, data expected), a status read puts the flip-flop back to index.
  machine.portIn8(0x3DA);
  machine.portOut8(0x3C0, 0x25);
  // Register 5 still holds its 2Ah, so 25h was taken as an index. Without the status read it would
  // have been stored as the data of register 6.
  EXPECT_EQ(machine.portIn8(0x3C1), 0x2A);
  EXPECT_EQ(machine.portIn8(0x3C0), 0x25);
}

TEST(AttributeController, PlainVgaHasNoWritableIndex16h) {
  pc::Pc machine(fast());
  machine.portIn8(0x3DA);
  machine.portIn16(0x3C0);  // as the super-VGA probe reads it first
  EXPECT_FALSE(pc_test::attribute16KeepsBit4(machine));
}

TEST(Dac, WriteIndexTakesThreeComponentsAndAdvances) {
  pc::Pc machine(fast());
  machine.portOut8(0x3C8, 10);
  for (int c : {0x3F, 0x20, 0xFF, 0x01, 0x02, 0x03}) {
    machine.portOut8(0x3C9, static_cast<std::uint8_t>(c));
  }
  // The index moves on after each third component: six writes fill entries 10 and 11 and leave it
  // at 12.
  EXPECT_EQ(machine.portIn8(0x3C8), 12);
  machine.portOut8(0x3C7, 10);
  EXPECT_EQ(machine.portIn8(0x3C7), 0x03);  // read mode
  const std::uint8_t expected[] = {0x3F, 0x20, 0x3F, 0x01, 0x02, 0x03};  // 6-bit components
  // The FFh written comes back as 3Fh because the DAC keeps six bits of each component. The reads
  // cross from entry 10 to entry 11 without a new index.
  for (std::uint8_t e : expected) EXPECT_EQ(machine.portIn8(0x3C9), e);
}

TEST(Dac, NewWriteIndexDropsAPartialEntry) {
  pc::Pc machine(fast());
  machine.portOut8(0x3C8, 7);
  machine.portOut8(0x3C9, 0x11);
  machine.portOut8(0x3C9, 0x12);
  machine.portOut8(0x3C8, 7);  // starts again: the two components written are lost
  machine.portOut8(0x3C9, 0x01);
  machine.portOut8(0x3C9, 0x02);
  machine.portOut8(0x3C9, 0x03);
  machine.portOut8(0x3C7, 7);
  EXPECT_EQ(machine.portIn8(0x3C9), 0x01);
  EXPECT_EQ(machine.portIn8(0x3C9), 0x02);
  EXPECT_EQ(machine.portIn8(0x3C9), 0x03);
}

// A sequence of port writes does what the writes one by one do, in the same emulated time.
TEST(Dac, LoadAsOneSequenceIsTheWritesOneByOne) {
  std::vector<machine_services::PortWrite> writes{{.port = 0x3C6, .value = 0xFF}};
  for (int i = 0; i < 256; ++i) {
    writes.push_back({.port = 0x3C8, .value = static_cast<std::uint8_t>(i)});
    for (int c = 0; c < 3; ++c) {
      // The values form one running count modulo 64 across the entries, so a lost or doubled write
      // shifts what follows it. Entry 21, component 1 gets 64 & 3Fh = 0.
      writes.push_back({.port = 0x3C9, .value = static_cast<std::uint8_t>((i * 3 + c) & 0x3F)});
    }
  }
  pc::Pc single(fast());
  pc::Pc sequence(fast());
  const std::uint64_t singleStart = single.emulatedMicros();
  const std::uint64_t sequenceStart = sequence.emulatedMicros();
  for (const machine_services::PortWrite& w : writes) single.portOut8(w.port, w.value);
  sequence.portOutSequence(writes);
  // The list holds 1 + 256 * 4 = 1025 writes, so both machines must advance 1025 microseconds.
  // Differences are compared, so the clock's value at the start does not matter.
  EXPECT_EQ(single.emulatedMicros() - singleStart, writes.size());  // a microsecond each
  EXPECT_EQ(sequence.emulatedMicros() - sequenceStart, writes.size());
  for (pc::Pc* machine : {&single, &sequence}) {
    machine->portOut8(0x3C7, 0x00);
    for (int i = 0; i < 256 * 3; ++i) ASSERT_EQ(machine->portIn8(0x3C9), i & 0x3F) << i;
  }
}

TEST(Dac, PelMaskReadsBack) {
  pc::Pc machine(fast());
  EXPECT_EQ(machine.portIn8(0x3C6), 0xFF);
  machine.portOut8(0x3C6, 0x0F);
  EXPECT_EQ(machine.portIn8(0x3C6), 0x0F);
}

TEST(Registers, ChipsetProbesFindAPlainVga) {
  pc::Pc machine(fast());
  // Sequencer index 0Bh holds no chip version here.
  const std::uint8_t version = readIndexed(machine, 0x3C4, 0x0B);
  for (int trident : {0x02, 0x03, 0x04, 0x13, 0x23, 0x83, 0x93}) {
    EXPECT_NE(version, trident);
  }
  // CRTC index 33h does not exist: the value does not change.
  machine.portOut8(0x3D4, 0x33);
  // The write flips the low four bits of what was read, so a register that really existed would
  // read back different there.
  const std::uint8_t w = machine.portIn8(0x3D5);
  machine.portOut8(0x3D5, static_cast<std::uint8_t>(w ^ 0x0F));
  EXPECT_EQ(machine.portIn8(0x3D5) & 0x0F, w & 0x0F);
}

TEST(Registers, ModeSetsProgramAddressingAndMapMask) {
  struct Case {
    std::uint8_t mode;
    std::uint8_t mapMask;
    std::uint8_t memoryMode;
    std::uint8_t gcMisc;
  };
  // Text uses planes 0 and 1, mode 06h plane 0 alone, the others all four planes. In gcMisc, bit 0
  // selects graphics and bits 2 and 3 the address range: 0Eh and 0Dh map B8000h, 05h maps A0000h.
  // In mode 13h, bit 3 of the memory mode chains the four planes into one linear range.
  for (const Case c : {Case{.mode = 0x03, .mapMask = 0x03, .memoryMode = 0x02, .gcMisc = 0x0E},
                       Case{.mode = 0x06, .mapMask = 0x01, .memoryMode = 0x06, .gcMisc = 0x0D},
                       Case{.mode = 0x10, .mapMask = 0x0F, .memoryMode = 0x06, .gcMisc = 0x05},
                       Case{.mode = 0x12, .mapMask = 0x0F, .memoryMode = 0x06, .gcMisc = 0x05},
                       Case{.mode = 0x13, .mapMask = 0x0F, .memoryMode = 0x0E, .gcMisc = 0x05}}) {
    pc::Pc machine(fast());
    pc_test::setMode(machine, c.mode);
    EXPECT_EQ(machine.portIn8(0x3CC) & 0x01, 0x01) << int{c.mode};  // colour addressing
    EXPECT_EQ(readIndexed(machine, 0x3C4, 2), c.mapMask) << int{c.mode};
    EXPECT_EQ(readIndexed(machine, 0x3C4, 4), c.memoryMode) << int{c.mode};
    EXPECT_EQ(readIndexed(machine, 0x3CE, 6), c.gcMisc) << int{c.mode};
    EXPECT_EQ(pc_test::video(machine, 0x0F00).ax & 0xFF, c.mode);
  }
}

TEST(Registers, CrtcFollowsTheAddressingBit) {
  pc::Pc machine(fast());
  machine.portOut8(0x3D4, 0x0C);
  machine.portOut8(0x3D5, 0x12);
  EXPECT_EQ(readIndexed(machine, 0x3D4, 0x0C), 0x12);
  // The miscellaneous register is read at 3CCh but written at 3C2h. Clearing bit 0 moves the CRTC
  // from 3D4h to 3B4h and the status port from 3DAh to 3BAh; the register contents stay, so 12h is
  // found at the new address.
  machine.portOut8(0x3C2, static_cast<std::uint8_t>(machine.portIn8(0x3CC) & ~0x01));
  EXPECT_EQ(machine.portIn8(0x3D5), 0xFF);  // the colour ports are gone
  EXPECT_EQ(readIndexed(machine, 0x3B4, 0x0C), 0x12);
  EXPECT_NE(machine.portIn8(0x3BA), 0xFF);
}

TEST(Registers, UnknownModeLeavesTheModeAlone) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x13);
  const std::uint64_t before = machine.displayVersion();
  pc_test::setMode(machine, 0x5F);  // a chipset mode this card does not have
  EXPECT_EQ(pc_test::video(machine, 0x0F00).ax & 0xFF, 0x13);
  // The display version catches a change that the mode number alone would not show.
  EXPECT_EQ(machine.displayVersion(), before);
}

TEST(Registers, FunctionalityCallAnswersOnVga) {
  pc::Pc machine(fast(pc::MachineKind::Vga));
  const machine_services::Regs r = pc_test::video(machine, 0x1B00, 0, 0, 0, pc_test::kBufferSegment, 0x40);
  // AL = 1Bh is the BIOS's answer that the call exists. The block starts at offset 40h and the
  // mode is its fifth byte, hence 44h.
  EXPECT_EQ(r.ax & 0xFF, 0x1B);
  EXPECT_EQ(machine.readByte(pc_test::kBufferSegment, 0x44), 0x03);  // current mode
}

TEST(Registers, PaletteAndDacBiosCalls) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x12);
  // BX is the entry, DH red, CH green and CL blue.
  pc_test::video(machine, 0x1010, 9, 0x2030, 0x1000);  // DAC 9 := 10h, 20h, 30h
  machine.portOut8(0x3C7, 9);
  EXPECT_EQ(machine.portIn8(0x3C9), 0x10);
  EXPECT_EQ(machine.portIn8(0x3C9), 0x20);
  EXPECT_EQ(machine.portIn8(0x3C9), 0x30);
  pc_test::video(machine, 0x1000, 0x0903);  // palette register 3 := 9
  // The flip-flop must be at index before 23h is written, which selects register 3 with bit 5
  // keeping the screen on.
  machine.portIn8(0x3DA);
  machine.portOut8(0x3C0, 0x23);
  EXPECT_EQ(machine.portIn8(0x3C1), 0x09);
}

}  // namespace
