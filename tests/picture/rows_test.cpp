#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "case_names.h"
#include "machine_services/program_prefix.h"
#include "picture/display/modes.h"
#include "picture/display/rows.h"
#include "picture/header.h"
#include "picture/records/image_layout.h"
#include "picture/viewer.h"
#include "recording_machine.h"
#include "test_picture.h"

namespace picture_test {
namespace {

using picture::AdapterKind;
using machine_services::FarPtr;

constexpr std::uint16_t kImage = 0x0810;  // the scripted machine's PSP + 10h

// A viewer whose header and layout come from a picture loaded into the scripted machine, with
// the mode already set.
picture::ViewerPtr prepared(RecordingMachine& machine, const TestPicture& picture,
                            AdapterKind kind) {
  loadInto(machine, picture, "");
  auto viewer = picture::createViewer();
  viewer->codeSegment = kImage;
  picture::readPictureHeader(machine, kImage, viewer->header);
  viewer->header.dataOffset = picture::kRowsOffset;
  viewer->state.adapter = kind;
  EXPECT_TRUE(picture::setDisplayMode(machine, *viewer, kind, picture.bitsPerPixel));
  machine.clearEvents();
  return viewer;
}

std::uint32_t rowsStart() { return RecordingMachine::linear(kImage, picture::kRowsOffset); }

// One run-length row drawn in mode 13h: `decodedLength` bytes to decode, of which the screen keeps
// `storeLength`, from codes that lie `sourceLeft` bytes before the end of the program's memory.
struct DecodeCase {
  const char* name;
  std::vector<std::uint8_t> codes;
  std::int16_t storeLength, decodedLength;
  std::vector<std::uint8_t> stored;
  int consumed;
  std::uint32_t sourceLeft = 0x10000;  // bytes before the end of the program's memory
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, StoresCountsAndConsumes) {
  const DecodeCase& c = GetParam();
  TestPicture p;
  p.width = 320;
  p.bytesPerRow = 320;
  p.height = 1;
  p.rowEncoding = 2;
  RecordingMachine machine;
  auto viewer = prepared(machine, p, AdapterKind::Vga);
  viewer->header.bytesPerRow = c.decodedLength;
  viewer->layout.screenRowBytes = c.storeLength;
  // The codes start sourceLeft bytes below a paragraph, where the program's memory then ends.
  const bool nearTop = c.sourceLeft < 0x10000;
  const auto shift = static_cast<std::uint16_t>(nearTop ? (16 - c.sourceLeft % 16) % 16 : 0);
  viewer->header.dataOffset = static_cast<std::uint16_t>(picture::kRowsOffset + shift);
  machine.poke(kImage, viewer->header.dataOffset, c.codes);
  const std::uint32_t start = RecordingMachine::linear(kImage, viewer->header.dataOffset);
  if (nearTop) {
    machine.pokeWord(machine.psp, machine_services::kMemoryTopField,
                     static_cast<std::uint16_t>((start + c.sourceLeft) / 16));
  }
  const std::uint32_t before = nearTop ? c.sourceLeft : std::uint32_t{kTopOfMemory} * 16 - start;
  picture::drawPicture(machine, *viewer);
  EXPECT_EQ(viewer->cursor.sourceStride, c.consumed);
  EXPECT_EQ(viewer->cursor.sourceLeft, before - static_cast<std::uint32_t>(c.consumed));
  for (std::size_t i = 0; i < c.stored.size(); ++i) {
    EXPECT_EQ(machine.memory[0xA0000 + i], c.stored[i]) << i;
  }
  EXPECT_EQ(machine.memory[0xA0000 + c.stored.size()], 0) << "stored past the row";
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Decode,
    ::testing::Values(
        DecodeCase{"Literals", {1, 2, 3, 4, 9}, 4, 4, {1, 2, 3, 4}, 4},
        DecodeCase{"RunPastTheEnd", {0xC3, 0xAA, 0xC3, 0xBB, 7}, 4, 4, {0xAA, 0xAA, 0xAA, 0xBB}, 4},
        DecodeCase{"EmptyRunProducesNothing", {0xC0, 0x55, 1, 2, 3, 4}, 4, 4, {1, 2, 3, 4}, 6},
        DecodeCase{"HighValueAsRunOfOne", {0xC1, 0xC5, 0xC2, 0xFF}, 3, 3, {0xC5, 0xFF, 0xFF}, 4},
        DecodeCase{"LongestRun", {0xFF, 0x11}, 80, 63, std::vector<std::uint8_t>(63, 0x11), 2},
        DecodeCase{"NarrowScreenDropsButCounts", {1, 2, 0xC3, 3, 4, 5}, 2, 6, {1, 2}, 5},
        DecodeCase{"NothingStoredWhenStoreLengthNegative", {5, 6}, -3, 2, {}, 2},
        DecodeCase{"AtLeastOneCodeForAnEmptyRow", {5, 6}, 0, 0, {}, 1},
        DecodeCase{"EndOfMemoryEndsTheRow", {1, 2, 3, 4}, 4, 4, {1, 2}, 2, 2},
        DecodeCase{"RunWithoutItsValueAtTheEnd", {1, 0xC5, 0x77}, 4, 4, {1}, 2, 2},
        DecodeCase{"NothingLeftReadsNothing", {1, 2}, 4, 4, {}, 0, 0}));

// Codes of empty runs (C0h C0h) only, more than a segment of them. The first row wraps round to
// the image's own start and ends there; the next walks its segment round and round, until the
// walk reaches the end of the program's memory, and the rows after it have nothing left to read.
TEST(DrawLinear, RowsOfEmptyRunsEndAtTheEndOfMemory) {
  for (const AdapterKind kind : {AdapterKind::Vga, AdapterKind::Paradise}) {
    TestPicture p;
    p.width = 320;
    p.bytesPerRow = 320;
    p.height = 200;
    p.rowEncoding = 2;
    p.rows.assign(0x12000, 0xC0);
    RecordingMachine machine;
    auto viewer = prepared(machine, p, kind);
    machine.memoryReads = machine.memoryWrites = 0;
    picture::drawPicture(machine, *viewer);
    const std::uint32_t toTop = std::uint32_t{kTopOfMemory} * 16 - rowsStart();
    EXPECT_EQ(viewer->cursor.sourceLeft, 0u);
    EXPECT_LT(machine.memoryReads, toTop + 0x1000);
    EXPECT_LE(machine.memoryWrites, 320u);
  }
}

std::uint8_t diagonal(int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF); }
std::uint8_t bands(int x, int y) { return static_cast<std::uint8_t>(((x / 9) * 40 + y) & 0xFF); }

TEST(DrawLinear, RunLengthRowsFollowTheBytesConsumed) {
  TestPicture p;
  p.width = 5;
  p.bytesPerRow = 5;
  p.height = 3;
  p.rowEncoding = 2;
  // Row 0: a run of 7 for a 5-byte row; row 1 starts right after the run's value.
  p.rows = {0xC7, 0x11, 1, 2, 0xC0, 0x99, 3, 0xC2, 0xD0, 0xC5, 0x42};
  RecordingMachine machine;
  auto viewer = prepared(machine, p, AdapterKind::Vga);
  picture::drawPicture(machine, *viewer);
  const std::uint32_t screen = 0xA0000;
  EXPECT_EQ(std::vector<std::uint8_t>(machine.memory.begin() + screen, machine.memory.begin() + screen + 6),
            (std::vector<std::uint8_t>{0x11, 0x11, 0x11, 0x11, 0x11, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(machine.memory.begin() + screen + 320, machine.memory.begin() + screen + 326),
            (std::vector<std::uint8_t>{1, 2, 3, 0xD0, 0xD0, 0}));
  EXPECT_EQ(machine.memory[screen + 640], 0x42);
  EXPECT_EQ(machine.memory[screen + 644], 0x42);
}

// A run-length picture reaches the machine in blocks, and no byte is read that the decoder does
// not take (the time charged is that of reading the codes one by one): not past the last row on
// screen when the picture is taller, nor past the end of the picture.
TEST(DrawLinear, RunLengthRowsReadEachCodeOnceAndStoreEachRowAsOneBlock) {
  const struct {
    AdapterKind kind;
    std::int16_t height;
    int rowsShown;
    std::uint64_t blocks;  // one a row, two for a row split by a bank boundary (row 102)
  } cases[] = {{AdapterKind::Vga, 200, 200, 200},
               {AdapterKind::Vga, 250, 200, 200},
               {AdapterKind::Paradise, 300, 300, 301}};
  for (const auto& c : cases) {
    const TestPicture p = bytePicture(320, c.height, true, bands);
    std::size_t codesShown = 0;
    for (int y = 0; y < c.rowsShown; ++y) {
      std::vector<std::uint8_t> row(320);
      for (int x = 0; x < 320; ++x) row[static_cast<std::size_t>(x)] = bands(x, y);
      codesShown += encodeRunLength(row).size();
    }
    RecordingMachine machine;
    auto viewer = prepared(machine, p, c.kind);
    machine.memoryReads = 0;
    picture::drawPicture(machine, *viewer);
    EXPECT_EQ(machine.memoryReads, 1 + codesShown) << c.height;  // the memory top, then the codes
    EXPECT_EQ(machine.byteBlocks, c.blocks) << c.height;
  }
}

// Code streams of every kind a row can meet, decoded by the draw and, code by code, by the rule
// itself: literals below C0h; runs C0h|n with their value, which may itself look like a run; empty
// runs; long runs and long stretches of literals; rows that end inside a run.
struct CodeMix {
  const char* name;
  int runPercent;        // of the codes
  int brightPercent;     // of the runs' values, C0h or above
  int longPercent;       // of the runs, 17 to 63 long; of the literals, in stretches of 17 to 80
  int emptyPercent;      // of the runs, C0h
  std::int16_t width;    // of the picture: its rows are decoded to this length
  int rows = 200;
};

void PrintTo(const CodeMix& c, std::ostream* os) { *os << c.name; }

std::vector<std::uint8_t> mixedCodes(const CodeMix& mix, std::size_t count) {
  std::uint32_t state = 12345;
  const auto next = [&state](std::uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % below;
  };
  std::vector<std::uint8_t> codes;
  while (codes.size() < count) {
    if (next(100) < static_cast<std::uint32_t>(mix.runPercent)) {
      std::uint32_t length = next(100) < static_cast<std::uint32_t>(mix.longPercent) ? 17 + next(47) : 1 + next(4);
      if (next(100) < static_cast<std::uint32_t>(mix.emptyPercent)) length = 0;
      const bool bright = next(100) < static_cast<std::uint32_t>(mix.brightPercent);
      codes.push_back(static_cast<std::uint8_t>(0xC0 | length));
      codes.push_back(static_cast<std::uint8_t>(bright ? 0xC0 + next(64) : next(0xC0)));
    } else {
      const std::uint32_t stretch = next(100) < static_cast<std::uint32_t>(mix.longPercent) ? 17 + next(64) : 1;
      for (std::uint32_t i = 0; i < stretch; ++i) codes.push_back(static_cast<std::uint8_t>(next(0xC0)));
    }
  }
  return codes;
}

class DrawMixedCodes : public ::testing::TestWithParam<CodeMix> {};

TEST_P(DrawMixedCodes, MatchesTheCodesDecodedOneByOne) {
  const CodeMix& mix = GetParam();
  const int rows = mix.rows;
  constexpr std::size_t kScreenWidth = 320;
  TestPicture p;
  p.width = mix.width;
  p.bytesPerRow = mix.width;
  p.height = static_cast<std::int16_t>(rows);
  p.rowEncoding = 2;
  p.rows = mixedCodes(mix, static_cast<std::size_t>(rows) * static_cast<std::size_t>(mix.width) * 2 + 64);
  RecordingMachine machine;
  auto viewer = prepared(machine, p, AdapterKind::Vga);
  machine.memoryReads = 0;
  picture::drawPicture(machine, *viewer);

  std::size_t at = 0;
  const auto width = static_cast<std::size_t>(mix.width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(rows); ++y) {
    std::vector<std::uint8_t> row;
    do {
      const std::uint8_t code = p.rows[at++];
      if ((code & 0xC0) == 0xC0) {
        row.insert(row.end(), code & 0x3Fu, p.rows[at++]);
      } else {
        row.push_back(code);
      }
    } while (row.size() < width);
    row.resize(std::min(width, kScreenWidth));
    const auto screen = machine.memory.begin() + static_cast<std::ptrdiff_t>(0xA0000 + y * kScreenWidth);
    ASSERT_EQ(std::vector<std::uint8_t>(screen, screen + static_cast<std::ptrdiff_t>(row.size())), row)
        << "row " << y;
  }
  EXPECT_EQ(machine.memoryReads, 1 + at);  // the memory top, then each code once
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DrawMixedCodes,
    ::testing::Values(
        CodeMix{.name = "PhotoLike", .runPercent = 40, .brightPercent = 30, .longPercent = 3, .emptyPercent = 0, .width = 320},
        CodeMix{.name = "BrightRunsOfOne", .runPercent = 90, .brightPercent = 100, .longPercent = 0, .emptyPercent = 0, .width = 320},
        CodeMix{.name = "LongRunsAndStretches", .runPercent = 50, .brightPercent = 50, .longPercent = 60, .emptyPercent = 0, .width = 320},
        CodeMix{.name = "EmptyRuns", .runPercent = 60, .brightPercent = 50, .longPercent = 5, .emptyPercent = 30, .width = 320},
        CodeMix{.name = "LiteralsOnly", .runPercent = 0, .brightPercent = 0, .longPercent = 50, .emptyPercent = 0, .width = 320},
        CodeMix{.name = "NarrowRows", .runPercent = 40, .brightPercent = 60, .longPercent = 10, .emptyPercent = 5, .width = 37},
        CodeMix{.name = "WideRowsCut", .runPercent = 40, .brightPercent = 60, .longPercent = 10, .emptyPercent = 5, .width = 434},
        CodeMix{.name = "WidestRows", .runPercent = 40, .brightPercent = 60, .longPercent = 20, .emptyPercent = 5, .width = 0x7FFF, .rows = 2}));

TEST(DrawLinear, WidePictureInMode13IsCutAndWalkedWithNormalisedAddresses) {
  const TestPicture p = bytePicture(434, 210, false, diagonal);
  RecordingMachine machine;
  auto viewer = prepared(machine, p, AdapterKind::Vga);
  picture::drawPicture(machine, *viewer);
  std::vector<Event> copies;
  for (const Event& e : machine.events) {
    if (e.kind == Event::Kind::Copy) copies.push_back(e);
  }
  ASSERT_EQ(copies.size(), 200u);
  for (std::uint16_t y = 0; y < 200; ++y) {
    const Event& c = copies[y];
    EXPECT_EQ(c.port, 0xA000);
    EXPECT_EQ(c.value, y * 320);
    EXPECT_EQ(c.count, 320);
    EXPECT_EQ(RecordingMachine::linear(c.pointer.segment, c.pointer.offset), rowsStart() + 434u * y);
    if (y > 0) {
      EXPECT_LT(c.pointer.offset, 16 + 434);
    }
  }
}

struct PlanarCase {
  std::int16_t bits;
  std::int16_t width;
  std::vector<std::uint8_t> masks;
  std::uint16_t stored;
  std::uint16_t planeBytes;
};

void PrintTo(const PlanarCase& c, std::ostream* os) {
  *os << c.bits << "bit_" << c.width << "wide";
}

class DrawPlanar : public ::testing::TestWithParam<PlanarCase> {};

TEST_P(DrawPlanar, MasksInOrderThenAllPlanes) {
  const PlanarCase& c = GetParam();
  TestPicture p;
  p.width = c.width;
  p.bytesPerRow = 1;  // not used for planar rows
  p.height = 2;
  p.bitsPerPixel = c.bits;
  p.rows.assign(static_cast<std::size_t>(2 * c.planeBytes * c.bits), 0x5A);
  RecordingMachine machine;
  auto viewer = prepared(machine, p, AdapterKind::Vga);
  picture::drawPicture(machine, *viewer);

  std::vector<Event> expected;
  std::vector<std::uint32_t> sources;
  for (std::uint16_t y = 0; y < 2; ++y) {
    for (std::size_t plane = 0; plane < c.masks.size(); ++plane) {
      expected.push_back(out8(0x3C4, 0x02));
      expected.push_back(out8(0x3C5, c.masks[plane]));
      Event copy{Event::Kind::Copy, 0xA000, static_cast<std::uint16_t>(y * 80)};
      copy.count = c.stored;
      // The source as a linear address, kept in the pointer's offset for the comparison.
      copy.pointer = FarPtr{0, static_cast<std::uint16_t>(0)};
      sources.push_back(rowsStart() + static_cast<std::uint32_t>((y * c.bits + plane) * c.planeBytes));
      expected.push_back(copy);
    }
    expected.push_back(out8(0x3C4, 0x02));
    expected.push_back(out8(0x3C5, 0x0F));
  }
  std::vector<Event> seen;
  for (const Event& e : machine.events) {
    if (e.kind == Event::Kind::Copy || e.kind == Event::Kind::Out8) seen.push_back(e);
  }
  ASSERT_EQ(seen.size(), expected.size()) << describe(seen);
  std::size_t copyIndex = 0;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].kind == Event::Kind::Copy) {
      EXPECT_EQ(seen[i].port, expected[i].port);
      EXPECT_EQ(seen[i].value, expected[i].value);
      EXPECT_EQ(seen[i].count, expected[i].count);
      EXPECT_EQ(RecordingMachine::linear(seen[i].pointer.segment, seen[i].pointer.offset),
                sources[copyIndex++])
          << i;
    } else {
      EXPECT_EQ(seen[i], expected[i]) << describe(seen[i]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawPlanar,
                         ::testing::Values(PlanarCase{4, 320, {1, 2, 4, 8}, 40, 40},
                                           PlanarCase{3, 20, {1, 2, 4}, 3, 3},
                                           PlanarCase{2, 16, {1, 2}, 2, 2},
                                           PlanarCase{4, 1000, {1, 2, 4, 8}, 80, 125}));

TEST(DrawLinear, OneBitPictureLeavesTheMapMaskAlone) {
  TestPicture p;
  p.width = 16;
  p.bytesPerRow = 2;
  p.height = 3;
  p.bitsPerPixel = 1;
  p.rows = {0x80, 0x01, 0xFF, 0x00, 0x55, 0xAA};
  RecordingMachine machine;
  auto viewer = prepared(machine, p, AdapterKind::Vga);
  picture::drawPicture(machine, *viewer);
  EXPECT_TRUE(machine.portEvents().empty());
  EXPECT_EQ(machine.memory[0xA0000 + 160], 0x55);
  EXPECT_EQ(machine.memory[0xA0000 + 161], 0xAA);
}

TEST(DrawLinear, TallPictureIsCutAtTheScreenAndShortOneStops) {
  const struct {
    AdapterKind kind;
    std::int16_t bits, height;
    int copies;
  } cases[] = {{AdapterKind::Cga, 1, 250, 200},      {AdapterKind::Hercules, 1, 400, 348},
               {AdapterKind::Ega, 1, 351, 350},      {AdapterKind::Vga, 1, 10, 10},
               {AdapterKind::Vga, 8, 0, 0},          {AdapterKind::Vga, 8, -5, 0}};
  for (const auto& c : cases) {
    TestPicture p;
    p.width = 8;
    p.bytesPerRow = 1;
    p.height = c.height;
    p.bitsPerPixel = c.bits;
    p.rows.assign(400, 0x3C);
    RecordingMachine machine;
    auto viewer = prepared(machine, p, c.kind);
    picture::drawPicture(machine, *viewer);
    int copies = 0;
    for (const Event& e : machine.events) copies += e.kind == Event::Kind::Copy ? 1 : 0;
    EXPECT_EQ(copies, c.copies) << static_cast<int>(c.kind) << " height " << c.height;
  }
}

// The 640 by 480 screen of a banked mode, pieced together from the recorded copies, byte writes
// and bank switches (Paradise or Oak registers).
std::vector<std::uint8_t> bankedScreen(const RecordingMachine& machine, int* bankSwitches) {
  std::vector<std::uint8_t> screen(640 * 480 + 65536, 0);
  std::uint32_t bank = 0;
  *bankSwitches = 0;
  for (const Event& e : machine.events) {
    if (e.kind == Event::Kind::Out16 && e.port == 0x3CE && (e.value & 0xFF) == 0x09) {
      bank = (e.value >> 8) / 16;
      ++*bankSwitches;
    } else if (e.kind == Event::Kind::Out16 && e.port == 0x3DE) {
      bank = (e.value >> 8) & 0x0F;
      ++*bankSwitches;
    } else if (e.kind == Event::Kind::Copy) {
      for (std::uint32_t i = 0; i < e.count; ++i) {
        screen[bank * 65536 + e.value + i] =
            machine.memory[RecordingMachine::linear(e.pointer.segment,
                                                    static_cast<std::uint16_t>(e.pointer.offset + i))];
      }
    } else if (e.kind == Event::Kind::Write) {
      screen[bank * 65536 + e.value] = static_cast<std::uint8_t>(e.count);
    }
  }
  return screen;
}

struct BankedCase {
  AdapterKind kind;
  std::int16_t width;
  bool runLength;
};

void PrintTo(const BankedCase& c, std::ostream* os) {
  *os << adapterName(c.kind) << "_" << c.width << (c.runLength ? "_rle" : "_raw");
}

class DrawBanked : public ::testing::TestWithParam<BankedCase> {};

TEST_P(DrawBanked, EveryRowLandsWholeAcrossTheBanks) {
  const BankedCase& c = GetParam();
  const TestPicture p = bytePicture(c.width, 510, c.runLength, bands);
  RecordingMachine machine;
  machine.recordMemory = true;
  auto viewer = prepared(machine, p, c.kind);
  picture::drawPicture(machine, *viewer);
  int switches = 0;
  const std::vector<std::uint8_t> screen = bankedScreen(machine, &switches);
  EXPECT_EQ(switches, 5);  // banks 0 to 4, each programmed once
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t want = x < c.width ? bands(x, y) : 0;
      ASSERT_EQ(screen[y * 640 + x], want) << "row " << y << " x " << x;
    }
  }
  EXPECT_EQ(screen[480 * 640], 0);  // rows past 479 are left out
}

INSTANTIATE_TEST_SUITE_P(Widths, DrawBanked,
                         ::testing::Values(BankedCase{AdapterKind::Paradise, 434, false},
                                           BankedCase{AdapterKind::Paradise, 282, false},
                                           BankedCase{AdapterKind::Oak, 434, true},
                                           BankedCase{AdapterKind::Oak, 640, false},
                                           BankedCase{AdapterKind::Paradise, 700, true}));

TEST(DrawBanked, SplitRowsSwitchAfterTheWindowEnds) {
  const TestPicture p = bytePicture(434, 480, false, bands);
  RecordingMachine machine;
  machine.recordMemory = true;
  auto viewer = prepared(machine, p, AdapterKind::Oak);
  picture::drawPicture(machine, *viewer);
  // Every bank switch, and the part of a split row on either side of it: the run of stores that
  // fills the window to its end, then the run at offset 0 of the next bank (stores one byte at a
  // time or in blocks alike).
  struct Run {
    int bank;
    std::uint32_t offset, bytes;
    bool afterSwitch;
  };
  std::vector<int> banks;
  std::vector<Run> runs;
  int bank = -1;
  bool switched = false;
  for (const Event& e : machine.events) {
    if (e.kind == Event::Kind::Out16 && e.port == 0x3DE) {
      bank = (e.value >> 8) & 0x0F;
      banks.push_back(bank);
      switched = true;
    } else if (e.kind == Event::Kind::Copy || e.kind == Event::Kind::Write) {
      const std::uint32_t bytes = e.kind == Event::Kind::Copy ? e.count : 1;
      if (!switched && !runs.empty() && runs.back().bank == bank &&
          runs.back().offset + runs.back().bytes == e.value) {
        runs.back().bytes += bytes;
      } else {
        runs.push_back(Run{bank, e.value, bytes, switched});
      }
      switched = false;
    }
  }
  std::vector<std::pair<int, int>> toWindowEnd, fromWindowStart;  // bank, bytes
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].offset + runs[i].bytes != 0x10000) continue;
    toWindowEnd.emplace_back(runs[i].bank, static_cast<int>(runs[i].bytes));
    if (i + 1 < runs.size() && runs[i + 1].afterSwitch && runs[i + 1].offset == 0)
      fromWindowStart.emplace_back(runs[i + 1].bank, static_cast<int>(runs[i + 1].bytes));
  }
  // Row 102: 256 + 178 bytes; row 204 ends 78 bytes before the window's end and switches nothing
  // (row 205 selects bank 2); row 307: 128 + 306; row 409: 384 + 50.
  EXPECT_EQ(banks, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(toWindowEnd, (std::vector<std::pair<int, int>>{{0, 256}, {2, 128}, {3, 384}}));
  EXPECT_EQ(fromWindowStart, (std::vector<std::pair<int, int>>{{1, 178}, {3, 306}, {4, 50}}));
}

}  // namespace
}  // namespace picture_test
