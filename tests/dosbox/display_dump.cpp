/*
 * Turns a raw display dump into a picture that can be compared pixel by pixel. The bytes are
 * parsed into a DisplayDump, and its layout then decides how the memory is decoded into colour
 * numbers and, on request, RGB colours. Our own adapter's memory is first rearranged into the same
 * form, so one decoder serves both sides. The region sizes tie the steps together: the parser
 * demands exactly that much memory, and the decoder indexes it without bounds checks.
 */
#include "tests/dosbox/display_dump.h"

#include <cstdio>
#include <cstring>
#include <algorithm>

namespace dosbox_test {
namespace {

constexpr char kMagic[] = "VTDM";
// Leaves out the terminating zero, which makes the array itself five characters long.
constexpr std::size_t kMagicBytes = 4;
// 4 + 7 + 21 + 768 = 800 bytes stand before the video memory.
constexpr std::size_t kHeaderBytes = kMagicBytes + 7 + kAttributeCount + kDacBytes;
constexpr std::size_t k64k = 0x10000;
// 640 x 480 at a byte a pixel takes 307,200 bytes; four banks of 64 KB hold only 262,144.
constexpr std::size_t kBanks = 5;
constexpr std::size_t kCgaBytes = 0x4000;
constexpr std::size_t kColourTextBytes = 0x8000;

// Attribute controller registers.
constexpr std::size_t kModeControl = 0x10;
// The last of the 21 saved registers, so kAttributeCount cannot shrink without losing it.
constexpr std::size_t kColourSelect = 0x14;
constexpr std::uint8_t kPaletteBits54 = 0x80;  // mode control: bits 5-4 from colour select

// The chipsets' 640 x 480 256-colour BIOS modes that DOSBox's cards have.
constexpr std::uint8_t kModeTseng640 = 0x2E;
constexpr std::uint8_t kModeParadise640 = 0x5F;

// Interleaved rows: the CGA's two banks of 8 KB, the Hercules card's four.
constexpr std::size_t kInterleaveBank = 0x2000;

struct Geometry {
  int width;
  int height;
};

// Repeats the top two of six bits at the bottom, so the full range is reached: 63 becomes 255, 32
// becomes 130 and 0 stays 0. The inputs must already be masked to six bits.
std::uint32_t widen(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const auto six = [](std::uint8_t v) { return static_cast<std::uint32_t>(((v << 2) | (v >> 4)) & 0xFF); };
  return (six(r) << 16) | (six(g) << 8) | six(b);
}

std::uint32_t dacColour(const DisplayDump& dump, std::uint8_t index) {
  const std::size_t at = std::size_t{index} * 3;
  return widen(dump.dac[at] & 0x3F, dump.dac[at + 1] & 0x3F, dump.dac[at + 2] & 0x3F);
}

// A 16-colour mode's colour number through the palette registers to the DAC.
std::uint8_t dacIndexOf16(const DisplayDump& dump, std::uint8_t number) {
  const std::uint8_t palette = dump.attributes[number & 0x0F];
  const std::uint8_t select = dump.attributes[kColourSelect];
  // Colour select replaces bits 5-4 only when this bit is set. With palette 0x14 and select 0x06
  // the index is 0x64 here, but 0x54 by the return below.
  if (dump.attributes[kModeControl] & kPaletteBits54) {
    return static_cast<std::uint8_t>((palette & 0x0F) | ((select & 0x0F) << 4));
  }
  return static_cast<std::uint8_t>((palette & 0x3F) | ((select & 0x0C) << 4));
}

// A mode without an entry gives nullopt, which screenOf turns into a screen of size zero.
std::optional<Geometry> planarGeometry(std::uint8_t mode) {
  switch (mode) {
    case 0x0D: return Geometry{320, 200};
    case 0x0E: return Geometry{640, 200};
    case 0x0F:
    case 0x10: return Geometry{640, 350};
    case 0x11:
    case 0x12: return Geometry{640, 480};
  }
  return std::nullopt;
}

}  // namespace

std::size_t regionBytes(Layout layout) {
  switch (layout) {
    case Layout::Text: return kColourTextBytes;
    case Layout::Cga: return kCgaBytes;
    default: return k64k;
  }
}

std::size_t regionCount(Layout layout) {
  switch (layout) {
    case Layout::Planar: return 4;
    case Layout::Banked: return kBanks;
    default: return 1;
  }
}

std::optional<DisplayDump> parseDump(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, kMagicBytes) != 0) {
    return std::nullopt;
  }
  DisplayDump dump;
  const std::uint8_t* at = bytes.data() + kMagicBytes;
  dump.mode = at[0];
  dump.biosMode = at[2];
  // Checked before the cast, because regionBytes and screenOf switch on the value. Mono is the
  // last enumerator; a layout added after it must move this limit.
  if (at[3] > static_cast<std::uint8_t>(Layout::Mono)) return std::nullopt;
  dump.layout = static_cast<Layout>(at[3]);
  // Low byte first: 01 01 is mode 0x101.
  dump.vesaMode = static_cast<std::uint16_t>(at[4] | (at[5] << 8));
  dump.coloursRead = at[6] != 0;
  at += 7;
  std::memcpy(dump.attributes.data(), at, kAttributeCount);
  at += kAttributeCount;
  std::memcpy(dump.dac.data(), at, kDacBytes);
  const std::size_t memory = regionBytes(dump.layout) * regionCount(dump.layout);
  // An exact match refuses both a cut-off dump and one with bytes left over. The decoding loops
  // depend on it.
  if (bytes.size() != kHeaderBytes + memory) return std::nullopt;
  dump.memory.assign(bytes.begin() + kHeaderBytes, bytes.end());
  return dump;
}

// The memory must hold all regions of dump.layout, as parseDump and asDumped provide. Numbers are
// stored row by row from the top left, the order compareScreens needs to work out a pixel's
// position.
Screen screenOf(const DisplayDump& dump, bool vgaColours) {
  Screen screen;
  const std::vector<std::uint8_t>& m = dump.memory;
  const auto put = [&screen](std::uint8_t number) { screen.numbers.push_back(number); };
  switch (dump.layout) {
    case Layout::Text: return screen;
    case Layout::Linear:
    case Layout::Banked: {
      const bool banked = dump.layout == Layout::Banked;
      screen.width = banked ? 640 : 320;
      // VESA mode 0x100 is the 400-row one; the other banked modes handled here have 480 rows.
      screen.height = banked ? (dump.vesaMode == 0x100 ? 400 : 480) : 200;
      for (int i = 0; i < screen.width * screen.height; ++i) put(m[static_cast<std::size_t>(i)]);
      break;
    }
    case Layout::Planar: {
      const std::optional<Geometry> g = planarGeometry(dump.mode);
      if (!g) return screen;
      screen.width = g->width;
      screen.height = g->height;
      const std::size_t rowBytes = static_cast<std::size_t>(g->width) / 8;
      for (int y = 0; y < g->height; ++y) {
        for (int x = 0; x < g->width; ++x) {
          const std::size_t offset = static_cast<std::size_t>(y) * rowBytes + x / 8;
          std::uint8_t number = 0;
          for (std::size_t plane = 0; plane < 4; ++plane) {
            // The leftmost pixel is the byte's top bit, and plane p supplies bit p of the number.
            // In a 640-wide mode, x = 9, y = 1 is bit 6 of byte 81 in each plane.
            number |= static_cast<std::uint8_t>(((m[plane * k64k + offset] >> (7 - x % 8)) & 1) << plane);
          }
          put(number);
        }
      }
      break;
    }
    case Layout::Cga: {
      const bool high = dump.mode == 0x06;
      screen.width = high ? 640 : 320;
      screen.height = 200;
      for (int y = 0; y < 200; ++y) {
        // Odd rows lie in the second bank: row 3 starts at 0x2000 + 1 * 80 = 0x2050. A row is 80
        // bytes in both resolutions, as 320 pixels take two bits each.
        const std::size_t row = (y & 1) * kInterleaveBank + static_cast<std::size_t>(y >> 1) * 80;
        for (int x = 0; x < screen.width; ++x) {
          const std::uint8_t byte = m[row + (high ? x / 8 : x / 4)];
          put(high ? static_cast<std::uint8_t>((byte >> (7 - x % 8)) & 1)
                   : static_cast<std::uint8_t>((byte >> (6 - 2 * (x % 4))) & 3));
        }
      }
      break;
    }
    case Layout::Mono: {
      // The Hercules card's page 0 in graphics; the picture programs show no other page.
      screen.width = 720;
      screen.height = 348;
      for (int y = 0; y < 348; ++y) {
        // The low two bits of y choose the bank, and a row is 720 / 8 = 90 bytes: row 6 starts at
        // 0x4000 + 90.
        const std::size_t row = (y & 3) * kInterleaveBank + static_cast<std::size_t>(y >> 2) * 90;
        for (int x = 0; x < 720; ++x) put(static_cast<std::uint8_t>((m[row + x / 8] >> (7 - x % 8)) & 1));
      }
      break;
    }
  }
  // Planar numbers go through the palette registers first, while a 256-colour byte is the DAC
  // index itself. Otherwise colours stays empty, which tells compareScreens to compare numbers
  // alone.
  if (vgaColours && dump.coloursRead) {
    const bool sixteen = dump.layout == Layout::Planar;
    for (std::uint8_t number : screen.numbers) {
      screen.colours.push_back(dacColour(dump, sixteen ? dacIndexOf16(dump, number) : number));
    }
  }
  return screen;
}

// Colour numbers must be equal pixel for pixel; if theirs has colours, those must also equal our
// frame's pixels. An empty result means a match, so two screens of size zero match too.
std::string compareScreens(const Screen& theirs, const Screen& ours, const pc::Frame& ourFrame) {
  if (theirs.width != ours.width || theirs.height != ours.height) {
    return "DOSBox shows " + std::to_string(theirs.width) + "x" + std::to_string(theirs.height) +
           ", ours " + std::to_string(ours.width) + "x" + std::to_string(ours.height);
  }
  const bool colours = !theirs.colours.empty();
  // The loop indexes the frame with the screen's pixel index, so both need the same width and
  // height.
  if (colours && (ourFrame.width != ours.width || ourFrame.height != ours.height)) {
    return "our scan-out is not the mode's size";
  }
  std::size_t differing = 0;
  std::string first;
  for (std::size_t i = 0; i < ours.numbers.size(); ++i) {
    const bool same = theirs.numbers[i] == ours.numbers[i] &&
                      (!colours || theirs.colours[i] == ourFrame.pixels[i]);
    // The increment runs only for a differing pixel, so all are counted but only the first gets
    // past this line to be described.
    if (same || differing++ != 0) continue;
    char text[160];
    std::snprintf(text, sizeof text, "first at (%zu, %zu): DOSBox %u (%06X), ours %u (%06X)",
                  i % static_cast<std::size_t>(ours.width), i / static_cast<std::size_t>(ours.width),
                  theirs.numbers[i], colours ? theirs.colours[i] : 0u, ours.numbers[i],
                  colours ? ourFrame.pixels[i] : 0u);
    first = text;
  }
  if (differing == 0) return {};
  return std::to_string(differing) + " pixels differ, " + first;
}

// Stops at the first differing cell. Only our cells are walked, so memory beyond them is ignored:
// 80 x 25 cells check 4,000 bytes.
std::string compareText(std::span<const std::uint8_t> theirs, const pc::TextScreen& ours) {
  for (std::size_t i = 0; i < ours.cells.size(); ++i) {
    const pc::TextCell& cell = ours.cells[i];
    if (2 * i + 1 >= theirs.size()) return "DOSBox's text memory is too short";
    if (theirs[2 * i] == cell.character && theirs[2 * i + 1] == cell.attribute) continue;
    char text[120];
    std::snprintf(text, sizeof text, "cell %zu (row %zu): DOSBox %02X/%02X, ours %02X/%02X", i,
                  i / static_cast<std::size_t>(ours.columns), theirs[2 * i], theirs[2 * i + 1],
                  cell.character, cell.attribute);
    return text;
  }
  return {};
}

Layout layoutFor(std::uint8_t mode, std::uint16_t vesaMode) {
  // The VESA number is tested first, since the BIOS mode number beside it may be anything.
  if (vesaMode >= 0x100 || mode == kModeTseng640 || mode == kModeParadise640) return Layout::Banked;
  if (mode == 0x13) return Layout::Linear;
  if (mode >= 0x0D && mode <= 0x12) return Layout::Planar;
  if (mode >= 0x04 && mode <= 0x06) return Layout::Cga;
  if (mode == 0x07) return Layout::Mono;
  return Layout::Text;
}

std::vector<std::uint8_t> asDumped(Layout layout, std::span<const std::uint8_t> video) {
  const std::size_t bytes = regionBytes(layout) * regionCount(layout);
  std::vector<std::uint8_t> memory(bytes, 0);
  if (layout == Layout::Planar) {
    // Memory past the end of a short input stays zero, and an incomplete last group of four is not
    // copied.
    for (std::size_t offset = 0; offset < k64k && offset * 4 + 3 < video.size(); ++offset) {
      // Byte 9 of the input is offset 2 of plane 1, so it lands at 0x10002.
      for (std::size_t plane = 0; plane < 4; ++plane) memory[plane * k64k + offset] = video[offset * 4 + plane];
    }
    return memory;
  }
  std::copy_n(video.begin(), std::min(bytes, video.size()), memory.begin());
  return memory;
}

}  // namespace dosbox_test
