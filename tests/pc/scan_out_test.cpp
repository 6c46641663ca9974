// Scan-out: the colours on screen for what video memory and the colour registers hold.
#include <gtest/gtest.h>

#include "machine_helpers.h"

namespace {

using pc_test::fast;
using pc_test::pixel;

void setDacByPorts(pc::Pc& machine, std::uint8_t index, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b) {
  machine.portOut8(0x3C8, index);
  machine.portOut8(0x3C9, r);
  machine.portOut8(0x3C9, g);
  machine.portOut8(0x3C9, b);
}

TEST(ScanOut, Mode13hShowsPixelsThroughTheDac) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x13);
  setDacByPorts(machine, 5, 0x3F, 0x20, 0x01);
  machine.writeByte(0xA000, 3 * 320 + 10, 5);
  const pc::Frame frame = machine.scanOut();
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);
  // Each 6-bit component c becomes (c << 2) | (c >> 4).
  EXPECT_EQ(pixel(frame, 10, 3), 0xFF8204u);
  EXPECT_EQ(pixel(frame, 11, 3), 0x000000u);
}

TEST(ScanOut, PelMaskMasksTheDacIndex) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x13);
  setDacByPorts(machine, 0x05, 0x3F, 0x3F, 0x3F);
  setDacByPorts(machine, 0x15, 0x00, 0x00, 0x3F);
  machine.writeByte(0xA000, 0, 0x15);
  EXPECT_EQ(pixel(machine.scanOut(), 0, 0), 0x0000FFu);
  machine.portOut8(0x3C6, 0x0F);
  EXPECT_EQ(pixel(machine.scanOut(), 0, 0), 0xFFFFFFu);
}

TEST(ScanOut, Mode12hCombinesPlanesThroughThePaletteRegisters) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x12);
  machine.portOut16(0x3C4, 0x0302);  // planes 0 and 1: colour 3
  machine.writeByte(0xA000, 80 * 479, 0x80);
  machine.portOut16(0x3C4, 0x0F02);
  pc::Frame frame = machine.scanOut();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  EXPECT_EQ(pixel(frame, 0, 479), 0x00AAAAu);  // cyan by default
  EXPECT_EQ(pixel(frame, 1, 479), 0x000000u);
  // Palette register 3 pointed at DAC 20h, which is then set to pure red.
  pc_test::video(machine, 0x1000, 0x2003);
  pc_test::video(machine, 0x1010, 0x20, 0x0000, 0x3F00);
  frame = machine.scanOut();
  EXPECT_EQ(pixel(frame, 0, 479), 0xFF0000u);
}

TEST(ScanOut, Mode06hInterleavesEvenAndOddScanLines) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x06);
  machine.writeByte(0xB800, 0x2000, 0x80);  // row 1
  machine.writeByte(0xB800, 0x0050, 0x01);  // row 2, last pixel of its first byte
  const pc::Frame frame = machine.scanOut();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 200);
  EXPECT_EQ(pixel(frame, 0, 1), 0xFFFFFFu);
  EXPECT_EQ(pixel(frame, 7, 2), 0xFFFFFFu);
  EXPECT_EQ(pixel(frame, 0, 0), 0x000000u);
  EXPECT_EQ(pixel(frame, 0, 2), 0x000000u);
}

TEST(ScanOut, Mode10hIs640By350In16Colours) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x10);
  machine.writeByte(0xA000, 80 * 349 + 79, 0x01);  // all planes: colour 15
  const pc::Frame frame = machine.scanOut();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 350);
  EXPECT_EQ(pixel(frame, 639, 349), 0xFFFFFFu);
}

TEST(ScanOut, Vesa101hShowsTheWholePackedFrame) {
  pc::Pc machine(fast());
  pc_test::video(machine, 0x4F02, 0x0101);
  setDacByPorts(machine, 200, 0x00, 0x3F, 0x00);
  const std::uint32_t at = 640 * 479 + 639;  // the last pixel, in bank 4
  pc_test::video(machine, 0x4F05, 0, 0, static_cast<std::uint16_t>(at >> 16));
  machine.writeByte(0xA000, static_cast<std::uint16_t>(at & 0xFFFF), 200);
  const pc::Frame frame = machine.scanOut();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  EXPECT_EQ(pixel(frame, 639, 479), 0x00FF00u);
}

TEST(ScanOut, TextCellsShowTheFontsGlyphInTheirColours) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x03);
  machine.writeWord(0xB800, 0, 0x1E41);  // 'A', yellow on blue
  machine.writeWord(0xB800, 2, 0x4020);  // blank on red
  const pc::Frame frame = machine.scanOut();
  ASSERT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, 400);
  EXPECT_EQ(pixel(frame, 0, 0), 0x0000AAu);   // above the letter: background
  EXPECT_EQ(pixel(frame, 3, 7), 0xFFFF55u);   // the A's bar (row 7 of the VGA font: FEh)
  EXPECT_EQ(pixel(frame, 3, 8), 0x0000AAu);   // inside the A below its bar (C6h)
  EXPECT_EQ(pixel(frame, 8, 7), 0x0000AAu);   // the ninth column of a letter
  EXPECT_EQ(pixel(frame, 13, 8), 0xAA0000u);  // the blank cell is all background
  EXPECT_EQ(pixel(frame, 100, 200), 0x000000u);
}

TEST(ScanOut, ScreenOffShowsBlack) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x13);
  setDacByPorts(machine, 0, 0x3F, 0x3F, 0x3F);
  EXPECT_EQ(pixel(machine.scanOut(), 5, 5), 0xFFFFFFu);
  machine.portIn8(0x3DA);
  machine.portOut8(0x3C0, 0x00);  // palette address source cleared: the screen blanks
  EXPECT_EQ(pixel(machine.scanOut(), 5, 5), 0x000000u);
}

TEST(ScanOut, DisplayVersionMovesWithWhatIsShown) {
  pc::Pc machine(fast());
  pc_test::setMode(machine, 0x13);
  std::uint64_t version = machine.displayVersion();
  const auto changed = [&] {
    const std::uint64_t now = machine.displayVersion();
    const bool moved = now != version;
    version = now;
    return moved;
  };
  machine.writeByte(0xA000, 0, 1);
  EXPECT_TRUE(changed());
  setDacByPorts(machine, 1, 1, 2, 3);
  EXPECT_TRUE(changed());
  pc_test::video(machine, 0x1000, 0x0101);
  EXPECT_TRUE(changed());
  machine.readByte(0xA000, 0);
  machine.portIn8(0x3DA);
  EXPECT_FALSE(changed());
  machine.writeByte(0x3000, 0, 1);
  EXPECT_FALSE(changed());
}

}  // namespace
