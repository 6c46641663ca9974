/*
 * Turns the colours of PC text cells into terminal attribute sequences. colourModeFor picks the
 * mode, and appendAttributes compares the cell last shown with the next one, so that only the
 * parameters that differ are sent.
 */
#include "readout/terminal/colours.h"

#include <array>
#include <cstring>

#include "rgbi/rgbi_colours.h"
#include "terminal/escapes.h"

namespace terminal {
namespace {

// The PC orders its colours blue-green-red, the terminal red-green-blue.
constexpr std::array<int, 8> kTerminalIndex = {0, 4, 2, 6, 1, 5, 3, 7};

// The low four bits are the colour and the next bit is blinking: 20 is colour 4, blinking.
int colourOf(int fg) { return fg & 15; }
bool blinks(int fg) { return (fg & 16) != 0; }

void appendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

void appendForeground(std::string& out, int colour, ColourMode mode) {
  if (mode == ColourMode::TrueColour) {
    escape::appendTrueColourForeground(out, rgbi::kColours[colour]);
  } else {
    // Colours 8 to 15 share the order of 0 to 7 on a higher base: 1 gives 30 + 4 = 34, and 12
    // gives 90 + 1 = 91.
    const int base = colour < 8 ? 30 : 90;
    appendNumber(out, static_cast<unsigned>(base + kTerminalIndex[colour & 7]));
  }
}

void appendBackground(std::string& out, int colour, ColourMode mode) {
  if (mode == ColourMode::TrueColour) {
    escape::appendTrueColourBackground(out, rgbi::kColours[colour]);
  } else {
    // The table has eight entries, so `colour` must be 0 to 7; appendAttributes masks it.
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
  // With the earlier look unknown, 0 clears everything first, so blinking needs a code only when
  // it is on.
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
    // The introducer is already in `out` and must be taken back: closed with a bare m it would
    // reset all attributes.
    if (first) {  // nothing differs
      out.resize(start);
      return;
    }
  }
  out += 'm';
}

}  // namespace terminal
