/*
 * Turns the PC colour numbers of a screen cell into one terminal attribute sequence.
 * appendAttributes compares the wanted cell with the one in force and hands each differing colour
 * to appendForeground or appendBackground, which write it as the ColourMode asks. For the
 * 256-colour palette, the colour's RGB value first goes through nearestPaletteEntry. Nothing is
 * remembered between calls, so the caller has to pass the cell last set as `from`.
 */
#include "readout/terminal/colours.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "rgbi/rgbi_colours.h"
#include "terminal/escapes.h"

namespace terminal {
namespace {

// The PC orders its colours blue-green-red, the terminal red-green-blue.
constexpr std::array<int, 8> kTerminalIndex = {0, 4, 2, 6, 1, 5, 3, 7};

// The low four bits are the colour and the next one is the blink flag: 28 is colour 12, blinking.
int colourOf(int fg) { return fg & 15; }
bool blinks(int fg) { return (fg & 16) != 0; }

void appendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

// The 256-colour palette past the terminal's own 16: a 6 by 6 by 6 cube of these levels from
// entry 16, then 24 greys from 8 in steps of 10 from entry 232.
constexpr int kCubeStart = 16;
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kGreyStart = 232;
constexpr int kGreys = 24;
constexpr int kFirstGrey = 8;
constexpr int kGreyStep = 10;

int component(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

int distance(std::uint32_t rgb, int r, int g, int b) {
  const int dr = component(rgb, 16) - r, dg = component(rgb, 8) - g, db = component(rgb, 0) - b;
  return dr * dr + dg * dg + db * db;
}

// On a tie the lower level stays, since only a strictly smaller difference replaces it: 115 is 20
// away from both 95 and 135 and gives index 1.
int nearestLevel(int value) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(kCubeLevels.size()); ++i)
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
  return best;
}

void appendPaletteEntry(std::string& out, bool foreground, int colour) {
  const int entry = nearestPaletteEntry(rgbi::kColours[colour]);
  if (foreground) escape::appendPaletteForeground(out, entry);
  else escape::appendPaletteBackground(out, entry);
}

void appendForeground(std::string& out, int colour, ColourMode mode) {
  if (mode == ColourMode::Palette256) {
    appendPaletteEntry(out, true, colour);
  } else if (mode == ColourMode::TrueColour) {
    escape::appendTrueColourForeground(out, rgbi::kColours[colour]);
  } else {
    // Colour 12 has base 90 and low bits 4, which map to 1, so the code is 91.
    const int base = colour < 8 ? 30 : 90;
    appendNumber(out, static_cast<unsigned>(base + kTerminalIndex[colour & 7]));
  }
}

void appendBackground(std::string& out, int colour, ColourMode mode) {
  if (mode == ColourMode::Palette256) {
    appendPaletteEntry(out, false, colour);
  } else if (mode == ColourMode::TrueColour) {
    escape::appendTrueColourBackground(out, rgbi::kColours[colour]);
  } else {
    // The index is not masked here; it stays in the table because appendAttributes cuts the
    // background to 0-7.
    appendNumber(out, static_cast<unsigned>(40 + kTerminalIndex[colour]));
  }
}

}  // namespace

ColourMode colourModeFor(const char* colorterm, int terminalColours) {
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColourMode::TrueColour;
  constexpr int kPaletteEntries = 256;
  return terminalColours >= kPaletteEntries ? ColourMode::Palette256 : ColourMode::Sixteen;
}

int nearestPaletteEntry(std::uint32_t rgb) {
  const int r = nearestLevel(component(rgb, 16));
  const int g = nearestLevel(component(rgb, 8));
  const int b = nearestLevel(component(rgb, 0));
  // 0xAA5500 is nearest to levels 175, 95 and 0, indices 3, 1 and 0: entry 16 + 108 + 6 = 130.
  int best = kCubeStart + 36 * r + 6 * g + b;
  int bestDistance = distance(rgb, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  for (int i = 0; i < kGreys; ++i) {
    const int level = kFirstGrey + kGreyStep * i;
    // A grey has to be strictly nearer than the cube entry. For 0x555555 the cube's 95 is at
    // distance 300 and grey 88 at 27, so entry 240 wins.
    if (const int d = distance(rgb, level, level, level); d < bestDistance) {
      best = kGreyStart + i;
      bestDistance = d;
    }
  }
  return best;
}

void appendAttributes(std::string& out, const std::optional<readout::Cell>& from,
                      const readout::Cell& to, ColourMode mode) {
  const int fg = colourOf(to.fg);
  const int bg = to.bg & 7;
  const bool blink = blinks(to.fg);
  const std::size_t start = out.size();
  out += escape::kIntroducer;
  bool first = true;
  auto separate = [&] {
    if (!first) out += ';';
    first = false;
  };
  if (!from) {
    // The leading 0 clears whatever was set, so blink needs a code only when it is on.
    out += '0';
    first = false;
    if (blink) out += ";5";
    separate();
    appendForeground(out, fg, mode);
    separate();
    appendBackground(out, bg, mode);
  } else {
    if (blinks(from->fg) != blink) {
      separate();
      out += blink ? "5" : "25";
    }
    if (colourOf(from->fg) != fg) {
      separate();
      appendForeground(out, fg, mode);
    }
    if ((from->bg & 7) != bg) {
      separate();
      appendBackground(out, bg, mode);
    }
    // The introducer is taken back as well, because a sequence without parameters would reset all
    // attributes.
    if (first) {  // nothing differs
      out.resize(start);
      return;
    }
  }
  out += 'm';
}

}  // namespace terminal
