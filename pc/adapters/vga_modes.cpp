#include "pc/adapters/vga_modes.h"

namespace pc {
namespace {

constexpr std::array<std::uint8_t, 16> kEgaPalette{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                   0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
constexpr std::array<std::uint8_t, 21> attributes(std::uint8_t modeControl, bool identity) {
  std::array<std::uint8_t, 21> a{};
  for (int i = 0; i < 16; ++i) a[i] = identity ? static_cast<std::uint8_t>(i) : kEgaPalette[i];
  a[0x10] = modeControl;
  a[0x11] = 0x00;
  a[0x12] = 0x0F;
  a[0x13] = modeControl == 0x0C ? 0x08 : 0x00;
  a[0x14] = 0x00;
  return a;
}

const std::array kModes{
    BiosMode{.number = 0x06,
             .registers = {.misc = 0x63,
                           .seq = {0x01, 0x01, 0x01, 0x00, 0x06},
                           .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0xC1,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28,
                                    0x00, 0x96, 0xB9, 0xC2, 0xFF},
                           .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0D, 0x00, 0xFF},
                           .attr = {0x00, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17,
                                    0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x01, 0x00, 0x01, 0x00,
                                    0x00}},
             .geometry = {.format = ScanFormat::Planar16,
                          .width = 640,
                          .height = 200,
                          .columns = 80,
                          .rows = 25,
                          .cellWidth = 8,
                          .cellHeight = 8,
                          .pitch = 80,
                          .interlaced = true},
             .colours = DefaultColours::Cga64,
             .columns = 80,
             .rows = 25,
             .regenBytes = 0x4000,
             .scanLineCode = 0,
             .colourCount = 2,
             .pages = 1},
    BiosMode{.number = 0x03,
             .registers = {.misc = 0x67,
                           .seq = {0x03, 0x00, 0x03, 0x00, 0x02},
                           .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F,
                                    0x0D, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28,
                                    0x1F, 0x96, 0xB9, 0xA3, 0xFF},
                           .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
                           .attr = attributes(0x0C, false)},
             .geometry = {.format = ScanFormat::Text,
                          .width = 720,
                          .height = 400,
                          .columns = 80,
                          .rows = 25,
                          .cellWidth = 9,
                          .cellHeight = 16,
                          .pitch = 160},
             .colours = DefaultColours::Ega64,
             .columns = 80,
             .rows = 25,
             .regenBytes = 0x1000,
             .scanLineCode = 2,
             .colourCount = 16,
             .pages = 8},
    BiosMode{.number = 0x10,
             .registers = {.misc = 0xA3,
                           .seq = {0x03, 0x01, 0x0F, 0x00, 0x06},
                           .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x83, 0x85, 0x5D, 0x28,
                                    0x0F, 0x63, 0xBA, 0xE3, 0xFF},
                           .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
                           .attr = attributes(0x01, false)},
             .geometry = {.format = ScanFormat::Planar16,
                          .width = 640,
                          .height = 350,
                          .columns = 80,
                          .rows = 25,
                          .cellWidth = 8,
                          .cellHeight = 14,
                          .pitch = 80},
             .colours = DefaultColours::Ega64,
             .columns = 80,
             .rows = 25,
             .regenBytes = 0x8000,
             .scanLineCode = 1,
             .colourCount = 16,
             .pages = 2},
    BiosMode{.number = 0x12,
             .registers = {.misc = 0xE3,
                           .seq = {0x03, 0x01, 0x0F, 0x00, 0x06},
                           .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28,
                                    0x00, 0xE7, 0x04, 0xE3, 0xFF},
                           .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
                           .attr = attributes(0x01, false)},
             .geometry = {.format = ScanFormat::Planar16,
                          .width = 640,
                          .height = 480,
                          .columns = 80,
                          .rows = 30,
                          .cellWidth = 8,
                          .cellHeight = 16,
                          .pitch = 80},
             .colours = DefaultColours::Ega64,
             .columns = 80,
             .rows = 30,
             .regenBytes = 0xA000,
             .scanLineCode = 3,
             .colourCount = 16,
             .pages = 1},
    BiosMode{.number = 0x13,
             .registers = {.misc = 0x63,
                           .seq = {0x03, 0x01, 0x0F, 0x00, 0x0E},
                           .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28,
                                    0x40, 0x96, 0xB9, 0xA3, 0xFF},
                           .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
                           .attr = attributes(0x41, true)},
             .geometry = {.format = ScanFormat::Chain256,
                          .width = 320,
                          .height = 200,
                          .columns = 40,
                          .rows = 25,
                          .cellWidth = 8,
                          .cellHeight = 8,
                          .pitch = 320},
             .colours = DefaultColours::Vga256,
             .columns = 40,
             .rows = 25,
             .regenBytes = 0xFA00,
             .scanLineCode = 2,
             .colourCount = 256,
             .pages = 1},
    BiosMode{.number = kVesaMode640x400x256,
             .registers = {.misc = 0x63,
                           .seq = {0x03, 0x01, 0x0F, 0x00, 0x0E},
                           .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x50,
                                    0x40, 0x96, 0xB9, 0xA3, 0xFF},
                           .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
                           .attr = attributes(0x41, true)},
             .geometry = {.format = ScanFormat::Packed256,
                          .width = 640,
                          .height = 400,
                          .columns = 80,
                          .rows = 25,
                          .cellWidth = 8,
                          .cellHeight = 16,
                          .pitch = 640},
             .colours = DefaultColours::Vga256,
             .columns = 80,
             .rows = 25,
             .regenBytes = 0x0000,
             .scanLineCode = 2,
             .colourCount = 256,
             .pages = 1},
    BiosMode{.number = kVesaMode640x480x256,
             .registers = {.misc = 0xE3,
                           .seq = {0x03, 0x01, 0x0F, 0x00, 0x0E},
                           .crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x50,
                                    0x40, 0xE7, 0x04, 0xA3, 0xFF},
                           .gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
                           .attr = attributes(0x41, true)},
             .geometry = {.format = ScanFormat::Packed256,
                          .width = 640,
                          .height = 480,
                          .columns = 80,
                          .rows = 30,
                          .cellWidth = 8,
                          .cellHeight = 16,
                          .pitch = 640},
             .colours = DefaultColours::Vga256,
             .columns = 80,
             .rows = 30,
             .regenBytes = 0x0000,
             .scanLineCode = 3,
             .colourCount = 256,
             .pages = 1},
};

// The 256-colour default: the sixteen EGA colours, sixteen greys, then nine runs of 24 hues
// (three intensities, three saturations each), and eight blacks.
std::array<DacEntry, 256> buildDefaultDac256() {
  std::array<DacEntry, 256> dac{};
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
  int index = 32;
  for (const auto& run : kRuns) {
    for (const auto& hue : kHues) {
      dac[index++] = {run[hue[0]], run[hue[1]], run[hue[2]]};
    }
  }
  return dac;  // 248..255 stay black
}

}  // namespace

const BiosMode* findVgaMode(std::uint16_t number) {
  for (const auto& mode : kModes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

DacEntry cgaColour(std::uint8_t value) {
  const auto component = [value](int bit) {
    return static_cast<std::uint8_t>(((value >> bit) & 1) * 0x2A + ((value >> 4) & 1) * 0x15);
  };
  DacEntry c{component(2), component(1), component(0)};
  if ((value & 0x17) == 0x06) c[1] = 0x15;  // brown, not dark yellow
  return c;
}

DacEntry egaColour(std::uint8_t value) {
  const auto component = [value](int high, int low) {
    return static_cast<std::uint8_t>(((value >> high) & 1) * 0x2A + ((value >> low) & 1) * 0x15);
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

const std::array<DacEntry, 256>& defaultDac256() {
  static const std::array<DacEntry, 256> dac = buildDefaultDac256();
  return dac;
}

}  // namespace pc
