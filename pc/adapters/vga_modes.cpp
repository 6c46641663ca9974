/*
 * Describes the video modes as a table of register values and geometry, and supplies the default
 * DAC colours. At compile time each row is expanded into a BiosMode, with the attribute
 * controller's registers derived from the row's palette kind and two values. findVgaMode then
 * hands out pointers into that constant array. The colour functions turn a 6-bit colour code into
 * red, green and blue components from 00h to 3Fh, and the 256-colour set is built from them and
 * from hue runs on first use.
 */
#include "pc/adapters/vga_modes.h"

#include "pc/adapters/ports.h"
#include "pc/adapters/video_bios_numbers.h"

namespace pc {
namespace {

// Colour codes in egaColour's bit layout. Entry 6 is 14h and not 06h, which gives brown (2Ah, 15h,
// 00h) where 06h would give dark yellow. The last eight add 38h, raising each component by 15h.
constexpr std::array<std::uint8_t, 16> kEgaPalette{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                   0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The sixteen palette registers a mode loads: the EGA colours, the colour numbers themselves (the
// 256-colour modes), or the two-colour mode's black and colour 17h.
enum class Palette { Ega, Identity, TwoColour };

// One mode: what it shows and the registers the mode set loads for it.
struct Row {
  std::uint16_t number;
  // In index order from 00h, like seq and gc; mode() copies these arrays unchanged, so a value's
  // position decides the register it reaches.
  std::array<std::uint8_t, 25> crtc;
  ScanGeometry geometry;
  DefaultColours colours;     // the DAC contents the mode set loads
  // Zero in the two packed modes, whose pages of 256,000 and 307,200 bytes exceed 16 bits.
  std::uint16_t regenBytes;   // one page of display memory
  std::uint8_t scanLineCode;  // the state information's: 0 = 200, 1 = 350, 2 = 400, 3 = 480 lines
  std::uint16_t colourCount;
  std::uint8_t pages;
  std::uint8_t misc;
  std::array<std::uint8_t, 5> seq;
  std::array<std::uint8_t, 9> gc;
  Palette palette;
  // Also read by attributes(), which takes 0Ch as the sign of nine-dot text.
  std::uint8_t attrModeControl;
  std::uint8_t attrPlaneEnable;
};

using namespace video_modes;
constexpr auto kPlanar16 = ScanFormat::Planar16;
constexpr auto kText = ScanFormat::Text;
constexpr auto kChain256 = ScanFormat::Chain256;
constexpr auto kPacked256 = ScanFormat::Packed256;
constexpr auto kCga64 = DefaultColours::Cga64;
constexpr auto kEga64 = DefaultColours::Ega64;
constexpr auto kVga256 = DefaultColours::Vga256;

// The modes, one a row. The geometry's fields: format, width, height, columns, rows, cell width,
// cell height, pitch, interlaced; the sequencer's and graphics controller's registers from 00h,
// and the CRTC's under the indexes of the header line.
// clang-format off
constexpr std::array kRows{
// CRTC index      00    01    02    03    04    05    06    07    08    09    0A    0B    0C    0D    0E    0F    10    11    12    13    14    15    16    17    18
    Row{.number = kCga640x200x2,
        .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0xC1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x00, 0x96, 0xB9, 0xC2, 0xFF},
        .geometry = {kPlanar16, 640, 200, 80, 25, 8, 8, 80, true},
        .colours = kCga64, .regenBytes = 0x4000, .scanLineCode = 0, .colourCount = 2, .pages = 1,
        .misc = 0x63,
        .seq = {0x01, 0x01, 0x01, 0x00, 0x06},
        .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0D, 0x00, 0xFF},
        .palette = Palette::TwoColour, .attrModeControl = 0x01, .attrPlaneEnable = 0x01},
    Row{.number = kColourText,
        .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
        .geometry = {kText, 720, 400, 80, 25, 9, 16, 160, false},
        .colours = kEga64, .regenBytes = 0x1000, .scanLineCode = 2, .colourCount = 16, .pages = 8,
        .misc = 0x67,
        .seq = {0x03, 0x00, 0x03, 0x00, 0x02},
        .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
        .palette = Palette::Ega, .attrModeControl = 0x0C, .attrPlaneEnable = 0x0F},
    Row{.number = kEga640x350x16,
        .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x83, 0x85, 0x5D, 0x28, 0x0F, 0x63, 0xBA, 0xE3, 0xFF},
        .geometry = {kPlanar16, 640, 350, 80, 25, 8, 14, 80, false},
        .colours = kEga64, .regenBytes = 0x8000, .scanLineCode = 1, .colourCount = 16, .pages = 2,
        .misc = 0xA3,
        .seq = {0x03, 0x01, 0x0F, 0x00, 0x06},
        .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
        .palette = Palette::Ega, .attrModeControl = 0x01, .attrPlaneEnable = 0x0F},
    Row{.number = kVga640x480x16,
        .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF},
        .geometry = {kPlanar16, 640, 480, 80, 30, 8, 16, 80, false},
        .colours = kEga64, .regenBytes = 0xA000, .scanLineCode = 3, .colourCount = 16, .pages = 1,
        .misc = 0xE3,
        .seq = {0x03, 0x01, 0x0F, 0x00, 0x06},
        .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
        .palette = Palette::Ega, .attrModeControl = 0x01, .attrPlaneEnable = 0x0F},
    Row{.number = kVga320x200x256,
        .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
        .geometry = {kChain256, 320, 200, 40, 25, 8, 8, 320, false},
        .colours = kVga256, .regenBytes = 0xFA00, .scanLineCode = 2, .colourCount = 256, .pages = 1,
        .misc = 0x63,
        .seq = {0x03, 0x01, 0x0F, 0x00, 0x0E},
        .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
        .palette = Palette::Identity, .attrModeControl = 0x41, .attrPlaneEnable = 0x0F},
    Row{.number = kVesa640x400x256,
        .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x50, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
        .geometry = {kPacked256, 640, 400, 80, 25, 8, 16, 640, false},
        .colours = kVga256, .regenBytes = 0x0000, .scanLineCode = 2, .colourCount = 256, .pages = 1,
        .misc = 0x63,
        .seq = {0x03, 0x01, 0x0F, 0x00, 0x0E},
        .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
        .palette = Palette::Identity, .attrModeControl = 0x41, .attrPlaneEnable = 0x0F},
    Row{.number = kVesa640x480x256,
        .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x50, 0x40, 0xE7, 0x04, 0xA3, 0xFF},
        .geometry = {kPacked256, 640, 480, 80, 30, 8, 16, 640, false},
        .colours = kVga256, .regenBytes = 0x0000, .scanLineCode = 3, .colourCount = 256, .pages = 1,
        .misc = 0xE3,
        .seq = {0x03, 0x01, 0x0F, 0x00, 0x0E},
        .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
        .palette = Palette::Identity, .attrModeControl = 0x41, .attrPlaneEnable = 0x0F},
};
// clang-format on

constexpr std::array<std::uint8_t, 21> attributes(const Row& r) {
  // Starts from zero, so a register not assigned below, such as the overscan colour, is loaded as
  // 00h.
  std::array<std::uint8_t, 21> a{};
  for (std::size_t i = 0; i < 16; ++i) {
    switch (r.palette) {
      case Palette::Ega: a[i] = kEgaPalette[i]; break;
      case Palette::Identity: a[i] = static_cast<std::uint8_t>(i); break;
      // With plane enable 01h only the lowest bit of a pixel counts, so entries 0 and 1 are the
      // ones seen. cgaColour turns 17h into 3Fh in all three components, which is white.
      case Palette::TwoColour: a[i] = i == 0 ? 0x00 : 0x17; break;
    }
  }
  a[reg::kAttrModeControl] = r.attrModeControl;
  a[reg::kAttrPlaneEnable] = r.attrPlaneEnable;
  // In nine-dot modes the panning value for no shift is 08h; in eight-dot modes it is 00h.
  a[reg::kAttrHorizontalPanning] = r.attrModeControl == 0x0C ? 0x08 : 0x00;  // nine-dot text
  return a;
}

// The attribute registers are the one part computed here; the rest is carried over field by field.
// Designated initialisers have to follow BiosMode's declaration order, not that of Row.
constexpr BiosMode mode(const Row& row) {
  return {.number = row.number,
          .registers = {.misc = row.misc,
                        .seq = row.seq,
                        .crtc = row.crtc,
                        .gc = row.gc,
                        .attr = attributes(row)},
          .geometry = row.geometry,
          .colours = row.colours,
          .regenBytes = row.regenBytes,
          .scanLineCode = row.scanLineCode,
          .colourCount = row.colourCount,
          .pages = row.pages};
}

// Takes its length from kRows, so a row added there needs no change here.
constexpr std::array<BiosMode, kRows.size()> joinModes() {
  std::array<BiosMode, kRows.size()> modes{};
  for (std::size_t i = 0; i < modes.size(); ++i) modes[i] = mode(kRows[i]);
  return modes;
}

// Constant data with static lifetime, so the pointers findVgaMode returns into it stay valid for
// the whole run.
constexpr std::array kModes = joinModes();

// The 256-colour default: the sixteen EGA colours, sixteen greys, then nine runs of 24 hues
// (three intensities, three saturations each), and eight blacks.
std::array<DacEntry, 256> buildDefaultDac256() {
  // The layout is 16 colours, 16 greys and 9 x 24 = 216 hues, 248 entries in all; the zero
  // initialisation provides the remaining eight blacks.
  std::array<DacEntry, 256> dac{};
  // Goes through the EGA palette codes, so colours 0 to 15 match those of the 16-colour modes,
  // brown included.
  for (int i = 0; i < 16; ++i) dac[i] = egaColour(kEgaPalette[i]);
  constexpr std::array<std::uint8_t, 16> kGreys{0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                                0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
  for (int i = 0; i < 16; ++i) dac[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  // Each run: the lowest and highest component and the three steps between them.
  constexpr std::array<std::array<std::uint8_t, 5>, 9> kRuns{{
      {0x00, 0x10, 0x1F, 0x2F, 0x3F},
      {0x1F, 0x27, 0x2F, 0x37, 0x3F},
      {0x2D, 0x31, 0x36, 0x3A, 0x3F},
      {0x00, 0x07, 0x0E, 0x15, 0x1C},
      {0x0E, 0x11, 0x15, 0x18, 0x1C},
      {0x14, 0x16, 0x18, 0x1A, 0x1C},
      {0x00, 0x04, 0x08, 0x0C, 0x10},
      {0x08, 0x0A, 0x0C, 0x0E, 0x10},
      {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
  }};
  // The hue circle as step numbers (0 = lowest, 4 = highest) of red, green and blue.
  constexpr std::array<std::array<std::uint8_t, 3>, 24> kHues{{
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
  }};
  // Run r and hue h land at 32 + 24r + h. Run 3 and hue 8, pure red, give entry 112 with the
  // components 1Ch, 00h, 00h.
  int index = 32;
  for (const auto& run : kRuns) {
    for (const auto& hue : kHues) {
      // The hue's steps, 0 to 4, index the five levels of the run. Hue {1, 0, 4} in the first run
      // becomes 10h, 00h, 3Fh.
      dac[index++] = {run[hue[0]], run[hue[1]], run[hue[2]]};
    }
  }
  return dac;  // 248..255 stay black
}

}  // namespace

// A plain search without regard to what a given BIOS offers; VgaBios::findMode applies those
// limits first. The result is nullptr for a number not in the table, and callers must test for it.
const BiosMode* findVgaMode(std::uint16_t number) {
  for (const auto& mode : kModes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

// Bits 2, 1 and 0 switch red, green and blue on at 2Ah, and bit 4 adds 15h to all three; bits 3
// and 5 are ignored. For example 14h gives 3Fh, 15h, 15h, a light red.
DacEntry cgaColour(std::uint8_t value) {
  const auto component = [value](int bit) {
    return static_cast<std::uint8_t>(((value >> bit) & 1) * 0x2A + ((value >> 4) & 1) * 0x15);
  };
  DacEntry c{component(2), component(1), component(0)};
  // The mask drops the ignored bits, so 06h, 0Eh, 26h and 2Eh all become brown. With the intensity
  // bit set, 16h does not match and remains yellow.
  if ((value & 0x17) == 0x06) c[1] = 0x15;  // brown, not dark yellow
  return c;
}

// Each component has two bits of its own: bits 0 to 2 add 2Ah and bits 3 to 5 add 15h, with blue
// lowest and red highest. 3Ah gives 15h, 3Fh, 15h, a light green.
DacEntry egaColour(std::uint8_t value) {
  const auto component = [value](int high, int low) {
    return static_cast<std::uint8_t>(((value >> high) & 1) * 0x2A + ((value >> low) & 1) * 0x15);
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

// Built once, on the first call, and shared from then on. The reference stays valid and is const,
// so a mode set copies the entries into the adapter's DAC and later palette changes do not reach
// this table.
const std::array<DacEntry, 256>& defaultDac256() {
  static const std::array<DacEntry, 256> dac = buildDefaultDac256();
  return dac;
}

}  // namespace pc
