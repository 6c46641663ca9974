#pragma once
// The 16-colour text palette as terminal attribute codes (SGR), in 16 colours or exact RGB.
#include <cstdint>
#include <optional>
#include <string>

#include "readout/console/screen.h"

namespace terminal {

enum class ColourMode {
  Sixteen,    // SGR 30-37 and 90-97 foregrounds, 40-47 backgrounds
  TrueColour  // 24-bit SGR 38;2 and 48;2 with the classic palette values
};

// TrueColour when COLORTERM says "truecolor" or "24bit"; otherwise the 16 colours, which every
// colour terminal shows, 8-colour ones included (bright foregrounds as 90-97).
ColourMode colourModeFor(const char* colorterm);

// Appends the SGR sequence that takes the terminal's attributes from `from` (unknown when empty)
// to the colours of `to`: foreground (16-31 blinking), background 0-7. Nothing when they agree.
void appendAttributes(std::string& out, const std::optional<readout::Cell>& from,
                      const readout::Cell& to, ColourMode mode);

}  // namespace terminal
