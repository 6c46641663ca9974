#pragma once
// The pieces of the skip readout: its letters, the pause after a series, the names of the skips.
#include <optional>
#include <string_view>

#include "readout/core/series.h"
#include "readout/program.h"

namespace readout {

// A letter of the +4 listing (B and N stand out), and a series letter in its lower form; each is
// followed by a blank in the same colours.
void printPlainLetter(Program& p, char c);
void printSeriesLetter(Program& p, char c);
// The key after a series, with the X test.
std::optional<Point> seriesPause(Program& p);

}  // namespace readout
