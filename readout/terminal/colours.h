#pragma once
// The 16-colour text palette as terminal attribute codes (SGR), in 16 colours or exact RGB.
#include <cstdint>
#include <optional>
#include <string>

#include "readout/console/screen.h"

namespace terminal {

enum class ColourMode {
  Sixteen,     // SGR 30-37 and 90-97 foregrounds, 40-47 backgrounds
  Palette256,  // SGR 38;5 and 48;5 with the 256-colour entries nearest the classic palette
  TrueColour   // 24-bit SGR 38;2 and 48;2 with the classic palette values
};

// TrueColour when COLORTERM says "truecolor" or "24bit"; else Palette256 on a terminal of 256
// colours or more (`terminalColours`, from its terminfo entry), whose own first 16 may be far
// from the PC's (xterm's colour 3 for brown); otherwise the 16 colours, which every colour
// terminal shows, 8-colour ones included (bright foregrounds as 90-97).
ColourMode colourModeFor(const char* colorterm, int terminalColours = 8);

// The entry of the 256-colour palette's fixed part (the colour cube and the grey ramp, 16-255)
// nearest to `rgb` (0xRRGGBB).
int nearestPaletteEntry(std::uint32_t rgb);

// Appends the SGR sequence that takes the terminal's attributes from `from` (unknown when empty)
// to the colours of `to`: foreground (16-31 blinking), background 0-7. Nothing when they agree.
void appendAttributes(std::string& out, const std::optional<readout::Cell>& from,
                      const readout::Cell& to, ColourMode mode);

}  // namespace terminal
