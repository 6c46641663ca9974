/*
 * Checks how display modes are set, by running the mode code against a RecordingMachine and
 * comparing what it logged or stored. The first tests call single steps directly: the Hercules
 * CRTC load, the banked row table and the VESA bank shift. The later ones go through
 * setDisplayMode with a fresh machine and viewer for each case, then look at the order of the
 * logged events and at the ScreenLayout left in the viewer. VESA cases need a BIOS handler
 * installed first, since the mode code reads its answers from memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "case_names.h"
#include "picture/display/modes.h"
#include "picture/records/image_layout.h"
#include "picture/viewer.h"
#include "recording_machine.h"

namespace picture_test {
namespace {

using picture::AdapterKind;

Event video(std::uint16_t ax) {
  Event e{Event::Kind::Video};
  e.regs.ax = ax;
  return e;
}

// The whole event list is compared, so an extra, missing or reordered port write fails. The
// control port 3B8h gets the bare mode value first (02h) and the same value with bit 3 added last
// (0Ah), after the registers and the fill; the display thus stays off while the timing changes.
TEST(HerculesCrtc, LoadsTheTableWithTheDisplayOffThenFills) {
  RecordingMachine machine;
  picture::programHerculesCrtc(machine, 0x02, picture::kHerculesGraphicsCrtc, 0x0000, 0x4000);
  std::vector<Event> expected{out8(0x3B8, 0x02), cli()};
  // The values are written out here instead of being read from kHerculesGraphicsCrtc, so an
  // accidental change to that constant fails the test.
  const std::uint8_t table[] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
  for (std::uint8_t i = 0; i < 12; ++i) {
    expected.push_back(out8(0x3B4, i));
    expected.push_back(out8(0x3B5, table[i]));
  }
  Event fill{Event::Kind::Fill, 0xB000, 0x0000};
  // The count is in words: 4000h words clear 32 KB from B000:0000.
  fill.count = 0x4000;
  expected.push_back(fill);
  expected.push_back(out8(0x3B8, 0x0A));
  expected.push_back(sti());
  EXPECT_EQ(describe(machine.events), describe(expected));
}

TEST(HerculesCrtc, TextTable) {
  RecordingMachine machine;
  picture::programHerculesCrtc(machine, 0x20, picture::kHerculesTextCrtc, 0x0720, 0x2000);
  const std::uint8_t table[] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
  for (std::uint8_t i = 0; i < 12; ++i) {
    // Events 0 and 1 are the control write and the cli, so register i has its index write at 2 +
    // 2i and its data write at 3 + 2i. The last pair, i = 11, ends at event 25, the fill is event
    // 26 and the display comes back on at event 27.
    EXPECT_EQ(machine.events[2 + 2 * i], out8(0x3B5 - 1, i));
    EXPECT_EQ(machine.events[3 + 2 * i], out8(0x3B5, table[i]));
  }
  EXPECT_EQ(machine.events[27], out8(0x3B8, 0x28));
  // A fill of 2000h words covers 4000h bytes, so the last word written is at 3FFEh and the word at
  // 4000h must be untouched.
  EXPECT_EQ(machine.peekWord(0xB000, 0x3FFE), 0x0720);
  EXPECT_EQ(machine.peekWord(0xB000, 0x4000), 0x0000);
}

// A row is split when its 640 bytes run over a 64 KB bank boundary. Each table entry holds the
// offset in the bank, the bank number in the low byte and FFh in the high byte for a split row.
// Row 102 starts at 102 * 640 = 65280 = FF00h, which leaves 256 bytes in bank 0 and puts 384 in
// bank 1. The 307200 bytes of the screen cross four boundaries, hence four marked rows.
TEST(BankedRowTable, MarksExactlyTheFourSplitRows) {
  auto viewer = picture::createViewer();
  viewer->layout.screenWidth = 640;
  viewer->layout.screenHeight = 480;
  picture::buildBankedRowTable(*viewer);
  std::vector<int> marked;
  for (std::uint16_t y = 0; y < 480; ++y) {
    const std::uint32_t start = 640u * y;
    EXPECT_EQ(picture::bankedRowOffset(viewer->layout, y), start & 0xFFFF) << y;
    EXPECT_EQ(picture::bankedRowBank(viewer->layout, y) & 0xFF, start >> 16) << y;
    if ((picture::bankedRowBank(viewer->layout, y) >> 8) != 0) {
      EXPECT_EQ(picture::bankedRowBank(viewer->layout, y) >> 8, 0xFF);
      marked.push_back(y);
    }
  }
  EXPECT_EQ(marked, (std::vector<int>{102, 204, 307, 409}));
  EXPECT_EQ(picture::bankedRowOffset(viewer->layout, 102), 0xFF00);
  EXPECT_EQ(picture::bankedRowOffset(viewer->layout, 204), 0xFE00);
  // Row 409 starts at 261760 = 3FE80h: bank 3, and split, which gives FF03h.
  EXPECT_EQ(picture::bankedRowBank(viewer->layout, 409), 0xFF03);
}

// The shift turns a 64 KB bank number into granularity units, so it is the base-2 logarithm of
// size over granularity: 64 / 4 = 16 gives 4. The last cases pin the fallback to 0 for a ratio
// that is no power of two (64 / 3), a zero granularity, which must not be divided by, and a window
// smaller than its granularity.
TEST(VesaBankShift, WindowOverGranularity) {
  const struct {
    std::uint16_t granularity, size, shift;
  } cases[] = {{.granularity = 1, .size = 64, .shift = 6},
               {.granularity = 2, .size = 64, .shift = 5},
               {.granularity = 4, .size = 64, .shift = 4},
               {.granularity = 8, .size = 64, .shift = 3},
               {.granularity = 16, .size = 64, .shift = 2},
               {.granularity = 32, .size = 64, .shift = 1},
               {.granularity = 64, .size = 64, .shift = 0},
               {.granularity = 4, .size = 32, .shift = 3},
               {.granularity = 3, .size = 64, .shift = 0},
               {.granularity = 0, .size = 64, .shift = 0},
               {.granularity = 64, .size = 32, .shift = 0},
               {.granularity = 128, .size = 64, .shift = 0}};
  for (const auto& c : cases) {
    RecordingMachine machine;
    auto viewer = picture::createViewer();
    viewer->codeSegment = 0x0810;
    // Offsets 4 and 6 of the VESA mode information block are the window granularity and the window
    // size, both in KB.
    machine.pokeWord(0x0810, picture::kModeInfoBuffer + 4, c.granularity);
    machine.pokeWord(0x0810, picture::kModeInfoBuffer + 6, c.size);
    EXPECT_EQ(picture::vesaBankShift(machine, *viewer), c.shift)
        << c.granularity << " KB in " << c.size << " KB";
  }
}

// One adapter and depth with the layout they must give. A mode of 0 means that no BIOS mode call
// is expected, and rows is a sample of the row table, not the whole of it.
struct LinearCase {
  AdapterKind kind;
  std::int16_t bits;
  std::uint16_t mode;
  std::int16_t width, height, rowBytes;
  std::uint16_t segment;
  std::vector<std::pair<int, std::uint16_t>> rows;  // row, offset
};

// GoogleTest finds this by its name and argument types and uses it to print the parameter in
// failure messages.
void PrintTo(const LinearCase& c, std::ostream* os) {
  *os << adapterName(c.kind) << "_" << c.bits << "bit";
}

class LinearModes : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearModes, GeometryAndRowTable) {
  const LinearCase& c = GetParam();
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  viewer->state.adapter = c.kind;
  // A refused mode ends the test here, because the layout checks below would then compare fields
  // that were not set up.
  ASSERT_TRUE(picture::setDisplayMode(machine, *viewer, c.kind, c.bits));
  const picture::ScreenLayout& layout = viewer->layout;
  EXPECT_EQ(layout.screenWidth, c.width);
  EXPECT_EQ(layout.screenHeight, c.height);
  EXPECT_EQ(layout.screenRowBytes, c.rowBytes);
  EXPECT_EQ(layout.videoSegment, c.segment);
  for (auto [row, offset] : c.rows) EXPECT_EQ(layout.rowTable[row], offset) << "row " << row;
  // Hercules has mode 0 here because it is programmed through the CRTC ports. For the others the
  // mode call must be the very first event; the size check comes before front(), which is
  // undefined on an empty vector.
  if (c.mode != 0) {
    ASSERT_FALSE(machine.events.empty());
    EXPECT_EQ(machine.events.front(), video(c.mode));
  }
}

// The sampled rows follow each adapter's interleaving. CGA puts odd rows 2000h higher, so row 199
// is the 99th pair: 2000h + 99 * 80. Hercules cycles through four 2000h blocks, so row 347 = 4 *
// 86 + 3 lies at 6000h + 86 * 90. The EGA and VGA rows are consecutive. A depth between two modes
// takes the deeper one, as 6 bits on a VGA gives mode 13h.
INSTANTIATE_TEST_SUITE_P(
    Adapters, LinearModes,
    ::testing::Values(
        LinearCase{.kind = AdapterKind::Cga, .bits = 1, .mode = 0x0006, .width = 640, .height = 200,
                   .rowBytes = 80, .segment = 0xB800,
                   .rows = {{0, 0}, {1, 0x2000}, {2, 0x0050}, {3, 0x2050},
                            {199, 0x2000 + 99 * 80}}},
        LinearCase{.kind = AdapterKind::Hercules, .bits = 1, .mode = 0, .width = 720, .height = 348,
                   .rowBytes = 90, .segment = 0xB000,
                   .rows = {{0, 0}, {1, 0x2000}, {2, 0x4000}, {3, 0x6000}, {4, 0x005A},
                            {347, 0x6000 + 86 * 90}}},
        LinearCase{.kind = AdapterKind::Ega, .bits = 4, .mode = 0x0010, .width = 640, .height = 350,
                   .rowBytes = 80, .segment = 0xA000, .rows = {{1, 80}, {349, 349 * 80}}},
        LinearCase{.kind = AdapterKind::Ega, .bits = 1, .mode = 0x0010, .width = 640, .height = 350,
                   .rowBytes = 80, .segment = 0xA000, .rows = {{1, 80}}},
        LinearCase{.kind = AdapterKind::Vga, .bits = 4, .mode = 0x0012, .width = 640, .height = 480,
                   .rowBytes = 80, .segment = 0xA000, .rows = {{1, 80}, {479, 479 * 80}}},
        LinearCase{.kind = AdapterKind::Vga, .bits = 1, .mode = 0x0012, .width = 640, .height = 480,
                   .rowBytes = 80, .segment = 0xA000, .rows = {{2, 160}}},
        LinearCase{.kind = AdapterKind::Vga, .bits = 8, .mode = 0x0013, .width = 320, .height = 200,
                   .rowBytes = 320, .segment = 0xA000, .rows = {{1, 320}, {199, 199 * 320}}},
        LinearCase{.kind = AdapterKind::Vga, .bits = 6, .mode = 0x0013, .width = 320, .height = 200,
                   .rowBytes = 320, .segment = 0xA000, .rows = {{5, 1600}}}));

// One-bit pictures must leave the palette alone. From two bits up, an EGA needs 16 attribute
// palette calls, while a VGA needs 16 DAC calls as well, which makes 32.
TEST(ModeSet, PaletteLoadsOnlyForDeepPictures) {
  const struct {
    AdapterKind kind;
    std::int16_t bits;
    int paletteCalls;  // BIOS 1000h / 1010h calls
  } cases[] = {{.kind = AdapterKind::Vga, .bits = 1, .paletteCalls = 0},
               {.kind = AdapterKind::Vga, .bits = 2, .paletteCalls = 32},
               {.kind = AdapterKind::Vga, .bits = 4, .paletteCalls = 32},
               {.kind = AdapterKind::Ega, .bits = 1, .paletteCalls = 0},
               {.kind = AdapterKind::Ega, .bits = 3, .paletteCalls = 16},
               {.kind = AdapterKind::Ega, .bits = 4, .paletteCalls = 16}};
  for (const auto& c : cases) {
    RecordingMachine machine;
    auto viewer = picture::createViewer();
    viewer->state.adapter = c.kind;
    ASSERT_TRUE(picture::setDisplayMode(machine, *viewer, c.kind, c.bits));
    int calls = 0;
    for (const Event& e : machine.events) {
      if (e.kind == Event::Kind::Video && (e.regs.ax == 0x1000 || e.regs.ax == 0x1010)) ++calls;
    }
    EXPECT_EQ(calls, c.paletteCalls) << static_cast<int>(c.kind) << " " << c.bits;
  }
}

// A refused depth or adapter must return false before any port, mode or memory is changed, so the
// caller can go on with the screen as it was.
TEST(ModeSet, RefusalsTouchNothing) {
  const struct {
    AdapterKind kind;
    std::int16_t bits;
  } cases[] = {{.kind = AdapterKind::Cga, .bits = 4},
               {.kind = AdapterKind::Cga, .bits = 8},
               {.kind = AdapterKind::Cga, .bits = 0},
               {.kind = AdapterKind::Hercules, .bits = 2},
               {.kind = AdapterKind::Hercules, .bits = 8},
               {.kind = AdapterKind::Ega, .bits = 5},
               {.kind = AdapterKind::Ega, .bits = 8},
               {.kind = AdapterKind::None, .bits = 8},
               {.kind = static_cast<AdapterKind>(2), .bits = 8},
               {.kind = AdapterKind::Vesa, .bits = 8}};  // no VESA BIOS: the info call keeps AX
  for (const auto& c : cases) {
    RecordingMachine machine;
    auto viewer = picture::createViewer();
    viewer->state.adapter = c.kind;
    EXPECT_FALSE(picture::setDisplayMode(machine, *viewer, c.kind, c.bits))
        << static_cast<int>(c.kind) << " " << c.bits;
    for (const Event& e : machine.events) {
      // The VESA path has to ask for the controller information before it can tell that no VESA
      // BIOS is there, so this one call is allowed.
      const bool infoCall = e.kind == Event::Kind::Video && e.regs.ax == 0x4F00;
      EXPECT_TRUE(infoCall) << describe(e);
    }
    EXPECT_EQ(machine.memoryWrites, 0u);
  }
}

TEST(ModeSet, ChipsetsSetTheirModeThenLoadTheDac) {
  for (AdapterKind kind : {AdapterKind::Paradise, AdapterKind::Ati, AdapterKind::Trident8900,
                           AdapterKind::Tseng4000, AdapterKind::Oak}) {
    RecordingMachine machine;
    // A port number planted in the video BIOS area. The last check in this loop expects the mode
    // code to pick it up for the ATI adapter and to leave atiExtendedPort at 0 for the others.
    machine.pokeWord(0xC000, 0x0010, 0x01CE);
    auto viewer = picture::createViewer();
    viewer->state.adapter = kind;
    ASSERT_TRUE(picture::setDisplayMode(machine, *viewer, kind, 8));
    ASSERT_GT(machine.events.size(), 2u);
    EXPECT_EQ(machine.events[0], video(picture::modeNumber(kind)));
    EXPECT_EQ(machine.events[1], cli());  // the DAC load's retrace wait
    EXPECT_EQ(viewer->layout.screenRowBytes, 640);
    EXPECT_EQ(viewer->layout.screenHeight, 480);
    // Row 102 of a 640-byte layout is the first split row: bank 0 in the low byte, the mark in the
    // high byte.
    EXPECT_EQ(picture::bankedRowBank(viewer->layout, 102), 0xFF00);
    EXPECT_EQ(viewer->layout.atiExtendedPort, kind == AdapterKind::Ati ? 0x01CE : 0);
  }
}

// A VESA BIOS in the scripted machine: the info calls succeed and fill the mode information.
void vesaBios(RecordingMachine& machine, std::uint16_t granularity, std::uint16_t lineBytes) {
  // The two settings are captured by value because the handler runs after this function has
  // returned. The window size stays at 64 KB and the height at 480, so a test varies just the
  // granularity and the line length.
  machine.video = [granularity, lineBytes](RecordingMachine& m, machine_services::Regs& r) {
    if (r.ax == 0x4F00 || r.ax == 0x4F02) {
      r.ax = 0x004F;
    } else if (r.ax == 0x4F01) {
      m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 4), granularity);
      m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 6), 64);
      m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 16), lineBytes);
      m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 20), 480);
      r.ax = 0x004F;
    }
  };
}

TEST(ModeSet, VesaStepsInOrder) {
  RecordingMachine machine;
  vesaBios(machine, 4, 640);
  auto viewer = picture::createViewer();
  viewer->codeSegment = 0x0810;
  viewer->state.adapter = AdapterKind::Vesa;
  // A leftover bank number, so the check for kNoBank further down shows that the mode set forgets
  // the old bank.
  viewer->layout.currentBank = 3;
  ASSERT_TRUE(picture::setDisplayMode(machine, *viewer, AdapterKind::Vesa, 8));

  std::vector<Event> calls;
  for (const Event& e : machine.events) {
    if (e.kind == Event::Kind::Video) calls.push_back(e);
  }
  // Exactly three BIOS calls also means that the DAC was loaded through its ports and not by BIOS
  // palette calls.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].regs.ax, 0x4F00);
  EXPECT_EQ(calls[0].regs.es, 0x0810);
  EXPECT_EQ(calls[0].regs.di, picture::kVbeInfoBuffer);
  EXPECT_EQ(calls[1].regs.ax, 0x4F02);
  EXPECT_EQ(calls[1].regs.bx, 0x0101);
  EXPECT_EQ(calls[2].regs.ax, 0x4F01);
  EXPECT_EQ(calls[2].regs.cx, 0x0101);
  EXPECT_EQ(calls[2].regs.di, picture::kModeInfoBuffer);
  // The DAC is loaded between the set-mode call and the mode information call.
  std::size_t setMode = 0, info = 0, firstDac = 0;
  for (std::size_t i = 0; i < machine.events.size(); ++i) {
    const Event& e = machine.events[i];
    if (e.kind == Event::Kind::Video && e.regs.ax == 0x4F02) setMode = i;
    if (e.kind == Event::Kind::Video && e.regs.ax == 0x4F01) info = i;
    // Index 0 doubles as "not found". If the pel mask is never written, firstDac stays 0 and the
    // first comparison below fails, as no index is less than 0.
    if (firstDac == 0 && e == out8(0x3C6, 0xFF)) firstDac = i;
  }
  EXPECT_LT(setMode, firstDac);
  EXPECT_LT(firstDac, info);

  const picture::ScreenLayout& layout = viewer->layout;
  EXPECT_EQ(layout.currentBank, picture::kNoBank);
  // A 64 KB window in 4 KB steps is 16 steps to a bank, so the shift is 4.
  EXPECT_EQ(layout.bankShift, 4);
  EXPECT_EQ(layout.screenRowBytes, 640);
  EXPECT_EQ(layout.screenHeight, 480);
  std::vector<int> marked;
  for (std::uint16_t y = 0; y < 480; ++y) {
    if ((picture::bankedRowBank(layout, y) & 0xFF00) != 0) {
      // VESA layouts mark a row with 10h in the high byte, where the chipset layouts use FFh. With
      // 640-byte lines the same four rows are marked.
      EXPECT_EQ(picture::bankedRowBank(layout, y) & 0xFF00, 0x1000);
      marked.push_back(y);
    }
  }
  EXPECT_EQ(marked, (std::vector<int>{102, 204, 307, 409}));
}

TEST(ModeSet, VesaRowsFollowTheBytesPerScanLine) {
  RecordingMachine machine;
  vesaBios(machine, 64, 1024);
  auto viewer = picture::createViewer();
  viewer->codeSegment = 0x0810;
  viewer->state.adapter = AdapterKind::Vesa;
  ASSERT_TRUE(picture::setDisplayMode(machine, *viewer, AdapterKind::Vesa, 8));
  // The line length of 1024 changes where rows start but not how many bytes of a row are shown.
  EXPECT_EQ(viewer->layout.screenRowBytes, 640);
  // Row 65 starts at 66560 = 10400h, so offset 0400h in bank 1.
  EXPECT_EQ(picture::bankedRowOffset(viewer->layout, 65), (65 * 1024) & 0xFFFF);
  EXPECT_EQ(picture::bankedRowBank(viewer->layout, 65), 1);
  // 1024-byte lines never cross: each starts on a 1 KB boundary, but the last of a bank
  // (offset FC00h) lies at or above FFFEh - 1024, so it carries the mark.
  EXPECT_EQ(picture::bankedRowBank(viewer->layout, 63), 0x1000);
  // Row 62 starts at F800h, below the limit of FBFEh, and stays unmarked.
  EXPECT_EQ(picture::bankedRowBank(viewer->layout, 62), 0x0000);
}

}  // namespace
}  // namespace picture_test
