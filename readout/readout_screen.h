#pragma once
// The pieces of the skip readout: its letters, the pause after a series, the names of the skips.
#include <optional>
#include <string_view>

#include "readout/core/series.h"
#include "readout/program.h"

namespace readout {

// A letter of the +4 listing in its colours (B and N stand out), and a series letter in its lower
// form followed by a blank in the same colours. The listing's caller prints each letter's blank.
void printPlainLetter(Program& p, char c);
void printSeriesLetter(Program& p, char c);
// The key after a series, with the X test.
std::optional<Point> seriesPause(Program& p);

}  // namespace readout
