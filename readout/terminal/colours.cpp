#include "readout/terminal/colours.h"

#include <array>
#include <cstring>

namespace terminal {
namespace {

constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The PC orders its colours blue-green-red, the terminal red-green-blue.
constexpr std::array<int, 8> kTerminalIndex = {0, 4, 2, 6, 1, 5, 3, 7};

int colourOf(int fg) { return fg & 15; }
bool blinks(int fg) { return (fg & 16) != 0; }

void appendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

void appendRgb(std::string& out, int index) {
  const std::uint32_t rgb = kPalette[index];
  appendNumber(out, (rgb >> 16) & 0xFF);
  out += ';';
  appendNumber(out, (rgb >> 8) & 0xFF);
  out += ';';
  appendNumber(out, rgb & 0xFF);
}

void appendForeground(std::string& out, int colour, ColourMode mode) {
  if (mode == ColourMode::TrueColour) {
    out += "38;2;";
    appendRgb(out, colour);
  } else {
    const int base = colour < 8 ? 30 : 90;
    appendNumber(out, static_cast<unsigned>(base + kTerminalIndex[colour & 7]));
  }
}

void appendBackground(std::string& out, int colour, ColourMode mode) {
  if (mode == ColourMode::TrueColour) {
    out += "48;2;";
    appendRgb(out, colour);
  } else {
    appendNumber(out, static_cast<unsigned>(40 + kTerminalIndex[colour]));
  }
}

}  // namespace

ColourMode colourModeFor(const char* colorterm) {
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColourMode::TrueColour;
  return ColourMode::Sixteen;
}

std::uint32_t paletteRgb(int index) { return kPalette[index & 15]; }

void appendAttributes(std::string& out, const std::optional<readout::Cell>& from,
                      const readout::Cell& to, ColourMode mode) {
  const int fg = colourOf(to.fg);
  const int bg = to.bg & 7;
  const bool blink = blinks(to.fg);
  const std::size_t start = out.size();
  out += "\x1b[";
  bool first = true;
  auto separate = [&] {
    if (!first) out += ';';
    first = false;
  };
  if (!from) {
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
    if (first) {  // nothing differs
      out.resize(start);
      return;
    }
  }
  out += 'm';
}

}  // namespace terminal
