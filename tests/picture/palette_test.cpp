/*
 * Checks the palette code by what reaches the hardware: BIOS calls for 16-colour palettes and DAC
 * port writes for 256-colour ones. The videoCalls and loads helpers filter a machine's event log
 * into those two forms, and the tests compare them with values worked out from the header palette.
 * The fade flag matters throughout: with it set, VGA loads take the viewer's working palette
 * instead of the header's, and a fresh viewer has that palette black.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "picture/display/palette.h"
#include "picture/viewer.h"
#include "recording_machine.h"

namespace picture_test {
namespace {

using picture::AdapterKind;

// The components sit on both sides of the steps at 52, 120 and 188. Each colour has a weak bit
// (20h, 10h, 08h) and a strong bit (04h, 02h, 01h), and the four levels are none, weak, strong and
// both.
TEST(EgaPalette, ComponentThresholds) {
  const struct {
    std::uint8_t component;
    std::uint8_t red, green, blue;  // the bits each component gives alone
  } cases[] = {{.component = 0, .red = 0, .green = 0, .blue = 0},
               {.component = 51, .red = 0, .green = 0, .blue = 0},
               {.component = 52, .red = 0x20, .green = 0x10, .blue = 0x08},
               {.component = 119, .red = 0x20, .green = 0x10, .blue = 0x08},
               {.component = 120, .red = 0x04, .green = 0x02, .blue = 0x01},
               {.component = 187, .red = 0x04, .green = 0x02, .blue = 0x01},
               {.component = 188, .red = 0x24, .green = 0x12, .blue = 0x09},
               {.component = 255, .red = 0x24, .green = 0x12, .blue = 0x09}};
  for (const auto& c : cases) {
    EXPECT_EQ(picture::egaPaletteValue(c.component, 0, 0), c.red) << int(c.component);
    EXPECT_EQ(picture::egaPaletteValue(0, c.component, 0), c.green) << int(c.component);
    EXPECT_EQ(picture::egaPaletteValue(0, 0, c.component), c.blue) << int(c.component);
  }
  // Grey levels.
  EXPECT_EQ(picture::egaPaletteValue(51, 51, 51), 0x00);
  // All three weak bits together: 20h + 10h + 08h.
  EXPECT_EQ(picture::egaPaletteValue(52, 52, 52), 0x38);
  EXPECT_EQ(picture::egaPaletteValue(187, 187, 187), 0x07);
  EXPECT_EQ(picture::egaPaletteValue(188, 188, 188), 0x3F);
}

std::vector<machine_services::Regs> videoCalls(const RecordingMachine& machine) {
  std::vector<machine_services::Regs> calls;
  for (const Event& e : machine.events) {
    if (e.kind == Event::Kind::Video) calls.push_back(e.regs);
  }
  return calls;
}

// On an EGA the header's colours must be loaded even with the fade flag set, unlike the VGA case
// in the next test.
TEST(Palette16, EgaUsesThePictureColoursEvenWhenFading) {
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  viewer->state.adapter = AdapterKind::Ega;
  viewer->state.fade = 0xFF;
  for (int i = 0; i < 16; ++i) {
    viewer->header.palette[3 * i] = static_cast<std::uint8_t>(i * 16);
    viewer->header.palette[3 * i + 1] = 200;
    viewer->header.palette[3 * i + 2] = 60;
  }
  picture::loadPalette16(machine, *viewer);
  const auto calls = videoCalls(machine);
  ASSERT_EQ(calls.size(), 16u);
  for (std::uint16_t i = 0; i < 16; ++i) {
    EXPECT_EQ(calls[i].ax, 0x1000);
    const std::uint8_t v = picture::egaPaletteValue(static_cast<std::uint8_t>(i * 16), 200, 60);
    // BH holds the colour and BL the register. For i = 4 the red of 64 gives 20h, the green of 200
    // gives 12h and the blue of 60 gives 08h, so BX is 3A04h.
    EXPECT_EQ(calls[i].bx, (v << 8) | i) << i;
  }
}

TEST(Palette16, VgaSetsSixteenDacRegistersThenTheAttributePalette) {
  for (bool fading : {false, true}) {
    RecordingMachine machine;
    auto viewer = picture::createViewer();
    viewer->state.adapter = AdapterKind::Vga;
    viewer->state.fade = fading ? 0xFF : 0;
    for (int b = 0; b < 768; ++b) viewer->header.palette[b] = static_cast<std::uint8_t>(255 - b % 256);
    picture::loadPalette16(machine, *viewer);
    const auto calls = videoCalls(machine);
    ASSERT_EQ(calls.size(), 32u);
    for (std::uint16_t i = 0; i < 16; ++i) {
      const std::uint8_t* rgb = viewer->header.palette + 3 * i;
      // The DAC takes six bits per component, so 255 becomes 63. While fading, the working palette
      // is still black and all three are 0.
      const int r = fading ? 0 : rgb[0] >> 2, g = fading ? 0 : rgb[1] >> 2, b = fading ? 0 : rgb[2] >> 2;
      EXPECT_EQ(calls[i].ax, 0x1010);
      EXPECT_EQ(calls[i].bx, i);
      EXPECT_EQ(calls[i].dx >> 8, r);
      EXPECT_EQ(calls[i].cx, (g << 8) | b);
      EXPECT_EQ(calls[16 + i].ax, 0x1000);
      // The attribute palette maps each register to itself, fading or not, so that colour i shows
      // DAC entry i.
      EXPECT_EQ(calls[16 + i].bx, (i << 8) | i);
    }
  }
}

// Bit 0 of port 3CCh selects the status port, 3DAh when set and 3BAh when clear. Bit 3 of the
// status means vertical retrace: 08h and 09h keep the wait going and 01h ends it, after three
// reads.
TEST(Retrace, WaitsOutTheRetraceInProgressOnly) {
  RecordingMachine machine;
  machine.portInputs[0x3CC] = {0x01};
  machine.portInputs[0x3DA] = {0x08, 0x09, 0x01};
  picture::waitRetraceEnd(machine);
  EXPECT_EQ(describe(machine.events),
            describe(std::vector<Event>{cli(), in8(0x3CC), in8(0x3DA), in8(0x3DA), in8(0x3DA), sti()}));

  RecordingMachine mono;
  mono.portInputs[0x3CC] = {0x00};
  picture::waitRetraceEnd(mono);
  EXPECT_EQ(describe(mono.events), describe(std::vector<Event>{cli(), in8(0x3CC), in8(0x3BA), sti()}));
}

// The colour-table loads of a run of port events: each starts with the pel mask write.
struct Load {
  std::vector<std::uint8_t> dac;  // written values, three per entry
  std::vector<std::uint8_t> indices;
  int writes = 0;
};

// Cuts the port writes into loads, opening a new one at each pel mask write. The mask write and
// writes to other ports are counted too, so a stray write shows up in the totals.
std::vector<Load> loads(const RecordingMachine& machine) {
  std::vector<Load> result;
  for (const Event& e : machine.events) {
    if (e.kind != Event::Kind::Out8) continue;
    if (e.port == 0x3C6) {
      EXPECT_EQ(e.value, 0xFF);
      result.emplace_back();
    }
    EXPECT_FALSE(result.empty()) << "a DAC write before the pel mask";
    // The failed expectation does not stop the function, and back() on an empty vector would be
    // undefined.
    if (result.empty()) continue;
    ++result.back().writes;
    if (e.port == 0x3C8) result.back().indices.push_back(static_cast<std::uint8_t>(e.value));
    if (e.port == 0x3C9) result.back().dac.push_back(static_cast<std::uint8_t>(e.value));
  }
  return result;
}

// The same seed gives the same palette, which lets one test compare two separate viewers.
void randomPalette(picture::Viewer& viewer, unsigned seed) {
  std::mt19937 random(seed);
  for (auto& c : viewer.header.palette) c = static_cast<std::uint8_t>(random());
}

TEST(Dac256, IndexBeforeEveryEntryAndSixBitValues) {
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  randomPalette(*viewer, 7);
  picture::loadDac256(machine, *viewer);
  const auto all = loads(machine);
  ASSERT_EQ(all.size(), 1u);
  // One mask write, then an index and three components for each of the 256 entries: 1025 writes.
  EXPECT_EQ(all[0].writes, 1 + 4 * 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(all[0].indices[i], i);
  for (int b = 0; b < 768; ++b) EXPECT_EQ(all[0].dac[b], viewer->header.palette[b] >> 2);
  EXPECT_EQ(machine.events.front(), cli());  // the retrace wait comes first
}

TEST(Fades, LoadCountsAndPortWritesPerDepth) {
  // A fade loads 2 to the power of bits entries, but never more than 256, as the 12-bit case
  // shows.
  const struct {
    std::int16_t bits;
    int entries;
  } cases[] = {{.bits = 8, .entries = 256},
               {.bits = 7, .entries = 128},
               {.bits = 5, .entries = 32},
               {.bits = 4, .entries = 16},
               {.bits = 3, .entries = 8},
               {.bits = 2, .entries = 4},
               {.bits = 12, .entries = 256}};
  for (const auto& c : cases) {
    for (bool in : {true, false}) {
      RecordingMachine machine;
      auto viewer = picture::createViewer();
      viewer->header.bitsPerPixel = c.bits;
      viewer->state.fade = 0xFF;
      randomPalette(*viewer, 11);
      if (in) {
        picture::fadeIn(machine, *viewer);
      } else {
        picture::fadeOut(machine, *viewer);
      }
      const auto all = loads(machine);
      ASSERT_EQ(all.size(), 256u);
      int writes = 0;
      int highest = 0;
      for (const Load& load : all) {
        writes += load.writes;
        for (std::uint8_t index : load.indices) highest = std::max<int>(highest, index);
      }
      // Each of the 256 loads costs one mask write and four writes per entry. At 8 bits that is
      // 256 * 1025 = 262400.
      EXPECT_EQ(writes, 256 * (1 + 4 * c.entries)) << c.bits;
      EXPECT_EQ(highest, c.entries - 1) << c.bits;
      if (c.bits == 8) {
        EXPECT_EQ(writes, 262400);
      }
    }
  }
}

TEST(Fades, InRisesFromBlackToThePlainLoad) {
  RecordingMachine plain;
  auto reference = picture::createViewer();
  randomPalette(*reference, 3);
  picture::loadDac256(plain, *reference);
  // This copies the load, since the vector returned by loads() is gone at the end of the
  // statement.
  const Load expected = loads(plain).front();

  RecordingMachine machine;
  auto viewer = picture::createViewer();
  randomPalette(*viewer, 3);
  viewer->header.bitsPerPixel = 8;
  viewer->state.fade = 0xFF;
  picture::fadeIn(machine, *viewer);
  const auto all = loads(machine);
  EXPECT_EQ(all.back().dac, expected.dac);
  EXPECT_EQ(all.front().dac, std::vector<std::uint8_t>(768, 0));
  // Load k shows the palette less 255 - k.
  for (int k : {1, 100, 200, 254}) {
    for (int b = 0; b < 768; ++b) {
      // The fade subtracts from the 8-bit value, stops at 0 and only then shifts to six bits. A
      // component of 200 in load 100 gives 200 - 155 = 45, written as 11.
      const int value = std::max(0, viewer->header.palette[b] - (255 - k));
      ASSERT_EQ(all[k].dac[b], value >> 2) << "load " << k << " byte " << b;
    }
  }
}

TEST(Fades, OutFallsFromThePaletteToBlack) {
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  randomPalette(*viewer, 5);
  viewer->header.bitsPerPixel = 8;
  viewer->state.fade = 0xFF;
  picture::fadeOut(machine, *viewer);
  const auto all = loads(machine);
  for (int b = 0; b < 768; ++b) {
    EXPECT_EQ(all.front().dac[b], viewer->header.palette[b] >> 2);
    // Fading out, load k is the palette less k, so load 0 is the full palette and load 255 is
    // black.
    EXPECT_EQ(all[10].dac[b], std::max(0, viewer->header.palette[b] - 10) >> 2);
  }
  EXPECT_EQ(all.back().dac, std::vector<std::uint8_t>(768, 0));
}

// The header palette is random, yet with the fade flag set and no fade run, the load must be all
// black.
TEST(Fades, WorkingPaletteFeedsTheLoadsOnlyWhenFading) {
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  randomPalette(*viewer, 9);
  viewer->state.fade = 0xFF;
  picture::loadDac256(machine, *viewer);
  EXPECT_EQ(loads(machine).front().dac, std::vector<std::uint8_t>(768, 0));
}

}  // namespace
}  // namespace picture_test
