// The colour graphics, enhanced graphics, monochrome and Hercules cards: what the BIOS offers at
// power-on, the status ports on the emulated clock, the Hercules configuration switch, where a
// byte of display memory shows on screen, and the EGA's write-only registers and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "machine_helpers.h"
#include "pc/adapters/hercules.h"
#include "pc/adapters/vga.h"

namespace {

using pc::MachineKind;
using pc_test::fast;
using pc_test::hex;
using pc_test::pixel;
using pc_test::video;

// Function 0Fh returns the mode in AL and the number of columns in AH, so the mode checks have to
// drop the high byte.
std::uint8_t low(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

struct PowerOnCase {
  MachineKind kind;
  std::uint8_t mode;
  int width, height;  // of the text screen
  std::uint16_t textSegment;
  bool memoryAtA000;
  bool optionRom;
};

// GoogleTest finds this overload when it prints a parameter, so a failing case shows its machine
// name and not the raw bytes of the struct. The other PrintTo functions below serve the same end.
void PrintTo(const PowerOnCase& c, std::ostream* os) { *os << pc::machineKindName(c.kind); }

class ClassicPowerOn : public ::testing::TestWithParam<PowerOnCase> {};

TEST_P(ClassicPowerOn, TextModeAndOnlyTheServicesOfTheCard) {
  const PowerOnCase& c = GetParam();
  pc::Pc machine(fast(c.kind));
  EXPECT_EQ(low(video(machine, 0x0F00).ax), c.mode);
  const pc::Frame frame = machine.scanOut();
  EXPECT_EQ(frame.width, c.width);
  EXPECT_EQ(frame.height, c.height);
  // A blank in attribute 07h: the character is the low byte of the word and the attribute the high
  // byte.
  EXPECT_EQ(machine.readWord(c.textSegment, 0), 0x0720);
  // No VGA functionality, display combination or VESA service: the registers come back as given.
  EXPECT_EQ(video(machine, 0x1B00, 0, 0, 0, pc_test::kBufferSegment, 0).ax, 0x1B00);
  EXPECT_EQ(video(machine, 0x1A00).ax, 0x1A00);
  EXPECT_EQ(video(machine, 0x4F00, 0, 0, 0, pc_test::kBufferSegment, 0).ax, 0x4F00);
  // The two bytes differ, so neither a floating bus, FFFFh, nor cleared memory could pass for a
  // stored value.
  machine.writeWord(0xA000, 0, 0xFF00);
  EXPECT_EQ(machine.readWord(0xA000, 0) == 0xFF00, c.memoryAtA000);
  // An option ROM starts with the bytes 55h, AAh, which read as the word AA55h.
  EXPECT_EQ(machine.readWord(0xC000, 0) == 0xAA55, c.optionRom);
  // The RAM test at A0000h leaves the text on screen alone.
  EXPECT_EQ(machine.readWord(c.textSegment, 0), 0x0720);
}

// The sizes are 80 by 25 cells: 8 by 8 dots on the CGA gives 640 by 200, 8 by 14 on the EGA 640 by
// 350, and 9 by 14 on the two monochrome cards 720 by 350.
INSTANTIATE_TEST_SUITE_P(
    Machines, ClassicPowerOn,
    ::testing::Values(PowerOnCase{.kind = MachineKind::Cga, .mode = 0x03, .width = 640,
                                  .height = 200, .textSegment = 0xB800, .memoryAtA000 = false,
                                  .optionRom = false},
                      PowerOnCase{.kind = MachineKind::Ega, .mode = 0x03, .width = 640,
                                  .height = 350, .textSegment = 0xB800, .memoryAtA000 = true,
                                  .optionRom = true},
                      PowerOnCase{.kind = MachineKind::Hercules, .mode = 0x07, .width = 720,
                                  .height = 350, .textSegment = 0xB000, .memoryAtA000 = false,
                                  .optionRom = false},
                      PowerOnCase{.kind = MachineKind::Mda, .mode = 0x07, .width = 720,
                                  .height = 350, .textSegment = 0xB000, .memoryAtA000 = false,
                                  .optionRom = false}));

TEST(ClassicPowerOn, MonochromeMachinesSetMode7WhateverIsAsked) {
  for (MachineKind kind : {MachineKind::Hercules, MachineKind::Mda}) {
    pc::Pc machine(fast(kind));
    pc_test::setMode(machine, 0x03);
    EXPECT_EQ(low(video(machine, 0x0F00).ax), 0x07);
    // Bits 4 and 5 of the BIOS equipment word at 0040:0010 give the initial display; both set
    // means monochrome.
    EXPECT_EQ(machine.readByte(0x0040, 0x10) & 0x30, 0x30);  // equipment: monochrome display
  }
}

// The status bit to poll and which level of it means sync. On the Hercules card bit 7 goes low
// during vertical sync, so activeHigh is false there.
struct SyncCase {
  MachineKind kind;
  std::uint16_t port;
  std::uint8_t bit;
  bool activeHigh;
  double frameMicros;
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << pc::machineKindName(c.kind); }

class VerticalSync : public ::testing::TestWithParam<SyncCase> {};

TEST_P(VerticalSync, FollowsTheEmulatedClockAndChangesSeveralTimesATick) {
  const SyncCase& c = GetParam();
  pc::Pc machine(fast(c.kind));
  // Polling drives the test: the loops below do little but read this port, so they come to an end
  // only because port reads move the emulated clock on.
  const auto active = [&] { return ((machine.portIn8(c.port) & c.bit) != 0) == c.activeHigh; };
  std::vector<std::uint64_t> starts;
  // Taken before the loop so that a sync already under way is not counted as a start; only a
  // change from inactive to active is recorded.
  bool was = active();
  while (starts.size() < 6) {
    const bool now = active();
    if (now && !was) starts.push_back(machine.emulatedMicros());
    was = now;
  }
  // Six starts span five whole frames. Dividing by five also spreads the error of the polling,
  // which notices an edge only at the next read.
  EXPECT_NEAR(static_cast<double>(starts.back() - starts.front()) / 5.0, c.frameMicros, 5.0);

  // Between two timer ticks.
  const std::uint64_t tick = machine.ticksDelivered();
  while (machine.ticksDelivered() == tick) machine.portIn8(c.port);
  int changes = 0;
  // Read again because the old value dates from before the wait and could add a change that did
  // not happen in this interval.
  was = active();
  while (machine.ticksDelivered() == tick + 1) {
    const bool now = active();
    changes += now != was;
    was = now;
  }
  // A standard timer tick lasts about 55 ms and the slowest frame here about 20 ms, so at least
  // two full frames fit in, each with one change into sync and one out of it.
  EXPECT_GE(changes, 4);
}

// Frame times are scan lines times microseconds per line: 262 * 63.695 is about 16688 for the CGA,
// 364 * 45.767 about 16659 for the EGA and 370 * 54.253 about 20074 for the Hercules card.
INSTANTIATE_TEST_SUITE_P(
    Machines, VerticalSync,
    ::testing::Values(SyncCase{.kind = MachineKind::Cga, .port = 0x3DA, .bit = 0x08,
                               .activeHigh = true, .frameMicros = 262 * 63.695},
                      SyncCase{.kind = MachineKind::Ega, .port = 0x3DA, .bit = 0x08,
                               .activeHigh = true, .frameMicros = 364 * 45.767},
                      SyncCase{.kind = MachineKind::Hercules, .port = 0x3BA, .bit = 0x80,
                               .activeHigh = false, .frameMicros = 370 * 54.253}));

TEST(VerticalSync, MonochromeAdapterStatusBit7NeverChanges) {
  pc::Pc machine(fast(MachineKind::Mda));
  const std::uint64_t tick = machine.ticksDelivered();
  bool sawRetrace = false;
  // Runs for at least one full tick interval, which is longer than a frame. A floating port would
  // fail at once, since FFh has bit 7 set.
  while (machine.ticksDelivered() < tick + 2) {
    const std::uint8_t status = machine.portIn8(0x3BA);
    ASSERT_EQ(status & 0x80, 0);
    sawRetrace = sawRetrace || (status & 0x01) != 0;
  }
  EXPECT_TRUE(sawRetrace);  // the port is there; only the sync indicator is not
}

// Bit 0 of the configuration allows graphics and bit 1 allows the second page. The mode control
// byte asks for them: bit 1 for graphics, bit 7 for page 1, with bit 3 turning the video on.
struct SwitchCase {
  std::uint8_t configuration;
  std::uint8_t modeControl;
  int height;  // 350 for text, 348 for graphics
  bool page1;  // mapped at B8000h, and shown
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << "config" << hex(c.configuration) << "_mode" << hex(c.modeControl);
}

class HerculesSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(HerculesSwitch, GatesGraphicsAndThePage) {
  const SwitchCase& c = GetParam();
  pc::Pc machine(fast(MachineKind::Hercules));
  // The configuration goes out first, so the switch is already in place when the mode control byte
  // asks for graphics or the second page.
  machine.portOut8(0x3BF, c.configuration);
  machine.portOut8(0x3B8, c.modeControl);
  // The two bytes differ in their top bit, the leftmost pixel: 80h lights the corner when page 0
  // is shown, 5Ah leaves it dark when page 1 is.
  machine.writeByte(0xB000, 0, 0x80);
  machine.writeByte(0xB800, 0, 0x5A);
  // Without the second page nothing answers at B8000h: the write is lost and the read gives FFh.
  EXPECT_EQ(machine.readByte(0xB800, 0), c.page1 ? 0x5A : 0xFF);
  const pc::Frame frame = machine.scanOut();
  EXPECT_EQ(frame.width, 720);
  ASSERT_EQ(frame.height, c.height);
  // Left out for text, where the byte is a character code and says nothing about a single dot.
  if (c.height == 348) {
    EXPECT_EQ(pixel(frame, 0, 0), c.page1 ? 0x000000u : 0xFFFFFFu);
  }
  EXPECT_EQ(machine.portIn8(0x3BF), 0xFF);  // write-only
}

// The first case asks for graphics with the switch closed and stays in text. The third asks for
// page 1 with only graphics allowed and still shows page 0.
INSTANTIATE_TEST_SUITE_P(Hercules, HerculesSwitch,
                         ::testing::Values(SwitchCase{.configuration = 0x00, .modeControl = 0x0A,
                                                      .height = 350, .page1 = false},
                                           SwitchCase{.configuration = 0x01, .modeControl = 0x0A,
                                                      .height = 348, .page1 = false},
                                           SwitchCase{.configuration = 0x01, .modeControl = 0x8A,
                                                      .height = 348, .page1 = false},
                                           SwitchCase{.configuration = 0x03, .modeControl = 0x8A,
                                                      .height = 348, .page1 = true}));

struct PlacementCase {
  MachineKind kind;
  std::uint16_t segment;
  std::uint16_t offset;
  int x, y;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << pc::machineKindName(c.kind) << "_" << c.offset;
}

class GraphicsByte : public ::testing::TestWithParam<PlacementCase> {};

// Writes A5h, four bits of eight, into an otherwise empty screen, then checks both the total of
// lit pixels and the place of each one.
TEST_P(GraphicsByte, LightsItsEightPixelsWhite) {
  const PlacementCase& c = GetParam();
  pc::Pc machine(fast(c.kind));
  if (c.kind == MachineKind::Cga) {
    pc_test::setMode(machine, 0x06);
  } else {
    // The Hercules card is put into graphics through its ports: configuration first, then mode
    // control with graphics and video on.
    machine.portOut8(0x3BF, 0x01);
    machine.portOut8(0x3B8, 0x0A);
    // 4000h words are the 32 KB of page 0. Without the clearing, the blanks with attribute 07h
    // would show as lit dots and spoil the count.
    machine.fillWords(0xB000, 0, 0x0000, 0x4000);  // the text the BIOS left
  }
  machine.writeByte(c.segment, c.offset, 0xA5);
  const pc::Frame frame = machine.scanOut();
  int lit = 0;
  // Covers the whole frame, so a byte that showed up a second time elsewhere would raise the count
  // above four.
  for (std::uint32_t p : frame.pixels) {
    ASSERT_TRUE(p == 0 || p == 0xFFFFFF);
    lit += p != 0;
  }
  EXPECT_EQ(lit, 4);
  for (int i = 0; i < 8; ++i) {
    // Bit 7 is the leftmost pixel, hence the shift by 7 - i.
    EXPECT_EQ(pixel(frame, c.x + i, c.y), ((0xA5 >> (7 - i)) & 1) ? 0xFFFFFFu : 0u) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Interleave, GraphicsByte,
    ::testing::Values(PlacementCase{.kind = MachineKind::Cga, .segment = 0xB800, .offset = 0x0000,
                                    .x = 0, .y = 0},
                      PlacementCase{.kind = MachineKind::Cga, .segment = 0xB800, .offset = 0x2000,
                                    .x = 0, .y = 1},
                      PlacementCase{.kind = MachineKind::Cga, .segment = 0xB800, .offset = 0x0050,
                                    .x = 0, .y = 2},
                      PlacementCase{.kind = MachineKind::Cga, .segment = 0xB800, .offset = 0x3F3F,
                                    .x = 632, .y = 199},
                      PlacementCase{.kind = MachineKind::Hercules, .segment = 0xB000,
                                    .offset = 0x2000, .x = 0, .y = 1},
                      PlacementCase{.kind = MachineKind::Hercules, .segment = 0xB000,
                                    .offset = 0x4000, .x = 0, .y = 2},
                      PlacementCase{.kind = MachineKind::Hercules, .segment = 0xB000,
                                    .offset = 0x005A, .x = 0, .y = 4},
                      PlacementCase{.kind = MachineKind::Hercules, .segment = 0xB000,
                                    .offset = 0x7E95, .x = 712, .y = 347}));

// Clearing the video enable bit of the mode control register blacks the whole screen out, text
// or graphics, and setting it again brings back what the memory holds.
TEST(VideoEnable, ClearedBlacksOutTextAndGraphics) {
  const struct {
    MachineKind kind;
    std::uint16_t modeControlPort, segment;
    // The two values differ in bit 3 alone, 29h against 21h and 0Ah against 02h, so the mode stays
    // the same while the picture goes.
    std::uint8_t shown, hidden;  // mode control values with the video on and off
  } cases[] = {{.kind = MachineKind::Cga, .modeControlPort = 0x3D8, .segment = 0xB800, .shown = 0x29, .hidden = 0x21},
               {.kind = MachineKind::Mda, .modeControlPort = 0x3B8, .segment = 0xB000, .shown = 0x29, .hidden = 0x21},
               {.kind = MachineKind::Hercules, .modeControlPort = 0x3B8, .segment = 0xB000, .shown = 0x0A, .hidden = 0x02}};
  for (const auto& c : cases) {
    pc::Pc machine(fast(c.kind));
    if (c.kind == MachineKind::Hercules) machine.portOut8(0x3BF, 0x01);  // allow graphics
    machine.portOut8(c.modeControlPort, c.shown);
    machine.writeWord(c.segment, 0, 0x0FDB);  // a full block in bright white, or eight lit dots
    // Scans a new frame out on each call, so the count follows the mode control value written just
    // before it.
    const auto litPixels = [&machine] {
      const pc::Frame frame = machine.scanOut();
      return std::count_if(frame.pixels.begin(), frame.pixels.end(), [](std::uint32_t p) { return p != 0; });
    };
    EXPECT_GT(litPixels(), 0) << pc::machineKindName(c.kind);
    machine.portOut8(c.modeControlPort, c.hidden);
    EXPECT_EQ(litPixels(), 0) << pc::machineKindName(c.kind);
    machine.portOut8(c.modeControlPort, c.shown);
    EXPECT_GT(litPixels(), 0) << pc::machineKindName(c.kind);
  }
}

// Attribute bit 7 of a monochrome cell blinks it while the mode control register has blinking on,
// and is dropped when it is off.
TEST(MonochromeBlink, BitSevenKeptOnlyWhileBlinkingIsOn) {
  pc::Pc machine(fast(MachineKind::Mda));
  machine.writeWord(0xB000, 0, 0x8741);  // 'A', normal and blinking
  // Bit 5 of the mode control register is blinking: set in 29h, clear in 09h. The cell is written
  // once, before the loop, so the attribute changes from 87h to 07h through the register alone.
  const struct {
    std::uint8_t modeControl;
    std::uint8_t shownAttribute;
  } cases[] = {{.modeControl = 0x29, .shownAttribute = 0x87}, {.modeControl = 0x09, .shownAttribute = 0x07}};
  for (const auto& c : cases) {
    machine.portOut8(0x3B8, c.modeControl);
    const auto text = machine.scanOutText();
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->blinkAttribute == ((c.modeControl & 0x20) != 0));
    EXPECT_EQ(text->cells[0].character, 'A');
    EXPECT_EQ(text->cells[0].attribute, c.shownAttribute) << hex(c.modeControl);
  }
}

// onEga is what the EGA returns: FFh for a register that cannot be read, or the written value for
// one that can. The VGA is expected to return the written value in each case.
struct ReadBackCase {
  const char* name;
  std::uint16_t indexPort;
  std::uint8_t index;
  std::uint8_t written;
  std::uint8_t onEga;
};

void PrintTo(const ReadBackCase& c, std::ostream* os) { *os << c.name; }

class EgaReadBack : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(EgaReadBack, OnlyWhatARealEgaCanRead) {
  const ReadBackCase& c = GetParam();
  // The VGA pass is the control: it shows that the write did reach the register, so FFh on the EGA
  // comes from reading and not from a lost write.
  for (MachineKind kind : {MachineKind::Ega, MachineKind::Vga}) {
    pc::Pc machine(fast(kind));
    machine.portOut8(c.indexPort, c.index);
    machine.portOut8(static_cast<std::uint16_t>(c.indexPort + 1), c.written);
    const std::uint8_t read = pc_test::readIndexed(machine, c.indexPort, c.index);
    EXPECT_EQ(read, kind == MachineKind::Ega ? c.onEga : c.written) << pc::machineKindName(kind);
  }
}

// The cursor address, CRTC registers 0Eh and 0Fh, is the part of this list that the EGA can read
// back. None of the written values is FFh, so a stored byte cannot be taken for a floating bus.
INSTANTIATE_TEST_SUITE_P(Registers, EgaReadBack,
                         ::testing::Values(ReadBackCase{.name = "MapMask", .indexPort = 0x3C4,
                                                        .index = 0x02, .written = 0x05,
                                                        .onEga = 0xFF},
                                           ReadBackCase{.name = "BitMask", .indexPort = 0x3CE,
                                                        .index = 0x08, .written = 0x55,
                                                        .onEga = 0xFF},
                                           ReadBackCase{.name = "ReadMap", .indexPort = 0x3CE,
                                                        .index = 0x04, .written = 0x02,
                                                        .onEga = 0xFF},
                                           ReadBackCase{.name = "CrtcOffset", .indexPort = 0x3D4,
                                                        .index = 0x13, .written = 0x28,
                                                        .onEga = 0xFF},
                                           ReadBackCase{.name = "CursorLow", .indexPort = 0x3D4,
                                                        .index = 0x0F, .written = 0x34,
                                                        .onEga = 0x34},
                                           ReadBackCase{.name = "CursorHigh", .indexPort = 0x3D4,
                                                        .index = 0x0E, .written = 0x12,
                                                        .onEga = 0x12}));

TEST(EgaReadBack, AttributesMiscAndTheColourTableCannotBeRead) {
  pc::Pc machine(fast(MachineKind::Ega));
  // Reading the status port resets the attribute controller's flip-flop, so the next write to 3C0h
  // is taken as an index and not as data.
  machine.portIn8(0x3DA);
  machine.portOut8(0x3C0, 0x21);  // palette register 1, screen on
  EXPECT_EQ(machine.portIn8(0x3C0), 0xFF);
  EXPECT_EQ(machine.portIn8(0x3C1), 0xFF);
  EXPECT_EQ(machine.portIn8(0x3CC), 0xFF);
  machine.portOut8(0x3C8, 1);
  machine.portOut8(0x3C9, 0x3F);
  EXPECT_EQ(machine.portIn8(0x3C8), 0xFF);
  EXPECT_EQ(machine.portIn8(0x3C9), 0xFF);
  EXPECT_EQ(machine.portIn8(0x3C3), 0xFF);
}

TEST(EgaReadBack, IndexesBeyondTheEgasKeepNothing) {
  pc::Pc machine(fast(MachineKind::Ega));
  // The EGA machine's adapter is a pc::Vga underneath; the cast throws if it is not. The registers
  // are looked at directly because the EGA's ports cannot read them back.
  const auto& ega = dynamic_cast<const pc::Vga&>(machine.adapter());
  for (std::uint8_t index : {std::uint8_t{0x14}, std::uint8_t{0x16}}) {
    machine.portIn8(0x3DA);
    // Bit 5 goes along with the index to keep the screen on, so 14h is sent as 34h; the following
    // write to the same port is the data.
    machine.portOut8(0x3C0, static_cast<std::uint8_t>(0x20 | index));
    machine.portOut8(0x3C0, 0x1F);
    // Both rounds look at register 14h: the first for a write aimed at it, the second for one
    // aimed at 16h that ended up there.
    EXPECT_EQ(ega.attribute(0x14), 0);
  }
  machine.portOut8(0x3D4, 0x33);
  machine.portOut8(0x3D5, 0x0F);
  EXPECT_EQ(machine.portIn8(0x3D5), 0xFF);
  EXPECT_EQ(pc_test::readIndexed(machine, 0x3C4, 0x0B), 0xFF);
}

// Two bits for each colour: a capital letter adds AAh and a small one 55h. 0Bh is 001011, so b, G
// and B are set: no red, green AAh, blue AAh + 55h = FFh, which makes 00AAFFh.
struct ColourCase {
  std::uint8_t value;  // rgbRGB
  std::uint32_t rgb;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << "rgbRGB_" << hex(c.value); }

class EgaColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(EgaColour, PaletteRegisterValueShowsItsColour) {
  const ColourCase& c = GetParam();
  pc::Pc machine(fast(MachineKind::Ega));
  pc_test::setMode(machine, 0x10);
  // BIOS function 10h, subfunction 00h sets one palette register: its number, 5, in BL and the
  // value in BH.
  video(machine, 0x1000, static_cast<std::uint16_t>((c.value << 8) | 0x05));
  machine.portOut16(0x3C4, 0x0502);  // planes 0 and 2: colour 5
  machine.writeByte(0xA000, 80 * 349 + 79, 0x01);
  // Opens all four planes again, so the narrowed map mask does not outlast the one write that
  // needed it.
  machine.portOut16(0x3C4, 0x0F02);
  const pc::Frame frame = machine.scanOut();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 350);
  EXPECT_EQ(pixel(frame, 639, 349), c.rgb);
  // The neighbour has no bit set in any plane and shows colour 0, so the new colour must belong to
  // palette register 5 alone.
  EXPECT_EQ(pixel(frame, 638, 349), 0x000000u);
}

INSTANTIATE_TEST_SUITE_P(Palette, EgaColour,
                         ::testing::Values(ColourCase{.value = 0x00, .rgb = 0x000000},
                                           ColourCase{.value = 0x38, .rgb = 0x555555},
                                           ColourCase{.value = 0x07, .rgb = 0xAAAAAA},
                                           ColourCase{.value = 0x3F, .rgb = 0xFFFFFF},
                                           ColourCase{.value = 0x24, .rgb = 0xFF0000},
                                           ColourCase{.value = 0x12, .rgb = 0x00FF00},
                                           ColourCase{.value = 0x09, .rgb = 0x0000FF},
                                           ColourCase{.value = 0x20, .rgb = 0x550000},
                                           ColourCase{.value = 0x02, .rgb = 0x00AA00},
                                           ColourCase{.value = 0x0B, .rgb = 0x00AAFF}));

struct CellCase {
  MachineKind kind;
  std::uint8_t attribute;
  std::uint32_t foreground;  // inside the character's shape
  std::uint32_t background;  // the cell's corner
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << pc::machineKindName(c.kind) << "_" << static_cast<int>(c.attribute);
}

class TextCellColours : public ::testing::TestWithParam<CellCase> {};

TEST_P(TextCellColours, FollowTheCardsAttributeRules) {
  const CellCase& c = GetParam();
  pc::Pc machine(fast(c.kind));
  // The flag picks the cell size, the text segment and the cursor shape; anything but the CGA
  // counts as monochrome here.
  const bool mono = c.kind != MachineKind::Cga;
  const int cellWidth = mono ? 9 : 8;
  const int cellHeight = mono ? 14 : 8;
  // Row 1, columns 2 and 3, away from the cursor, which the mode set leaves on the first cell: a
  // full block, all foreground in any font, and a blank, all background.
  const std::uint16_t segment = mono ? 0xB000 : 0xB800;
  constexpr std::uint8_t kFullBlock = 0xDB;
  // A cell is two bytes, character then attribute, at 2 * (row * 80 + column): row 1, column 2 is
  // bytes 164 and 165.
  machine.writeByte(segment, 2 * (80 + 2), kFullBlock);
  machine.writeByte(segment, 2 * (80 + 2) + 1, c.attribute);
  machine.writeByte(segment, 2 * (80 + 3), ' ');
  machine.writeByte(segment, 2 * (80 + 3) + 1, c.attribute);
  const pc::Frame frame = machine.scanOut();
  // Samples the middle of the block, at 22, 21 on the monochrome cards and 20, 12 on the CGA.
  // Column 4 of the cell also stays clear of the ninth dot column that the monochrome cards add.
  EXPECT_EQ(pixel(frame, 2 * cellWidth + 4, cellHeight + cellHeight / 2), c.foreground);
  EXPECT_EQ(pixel(frame, 3 * cellWidth, cellHeight), c.background);
  const auto text = machine.scanOutText();
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->cursor.enabled);
  EXPECT_EQ(text->cursor.row, 0);
  EXPECT_EQ(text->cursor.column, 0);
  // The cursor lines depend on the cell height: 11 and 12 of 14 lines on the monochrome cards, 6
  // and 7 of 8 on the CGA.
  EXPECT_EQ(text->cursor.firstLine, mono ? 11 : 6);
  EXPECT_EQ(text->cursor.lastLine, mono ? 12 : 7);
}

// The CGA takes the two nibbles as colours: 1Eh is yellow on blue. The monochrome cards know a few
// looks only: 70h is reversed, 00h and 88h show nothing, and others are light on black, brighter
// with bit 3 set. So 1Ah is white on black, its background bits having no effect.
INSTANTIATE_TEST_SUITE_P(
    Attributes, TextCellColours,
    ::testing::Values(CellCase{.kind = MachineKind::Cga, .attribute = 0x1E, .foreground = 0xFFFF55,
                               .background = 0x0000AA},
                      CellCase{.kind = MachineKind::Cga, .attribute = 0x4F, .foreground = 0xFFFFFF,
                               .background = 0xAA0000},
                      CellCase{.kind = MachineKind::Mda, .attribute = 0x07, .foreground = 0xAAAAAA,
                               .background = 0x000000},
                      CellCase{.kind = MachineKind::Mda, .attribute = 0x0F, .foreground = 0xFFFFFF,
                               .background = 0x000000},
                      CellCase{.kind = MachineKind::Mda, .attribute = 0x70, .foreground = 0x000000,
                               .background = 0xAAAAAA},
                      CellCase{.kind = MachineKind::Mda, .attribute = 0x00, .foreground = 0x000000,
                               .background = 0x000000},
                      CellCase{.kind = MachineKind::Mda, .attribute = 0x88, .foreground = 0x000000,
                               .background = 0x000000},
                      CellCase{.kind = MachineKind::Hercules, .attribute = 0x01,
                               .foreground = 0xAAAAAA, .background = 0x000000},
                      CellCase{.kind = MachineKind::Hercules, .attribute = 0x1A,
                               .foreground = 0xFFFFFF, .background = 0x000000}));

}  // namespace
