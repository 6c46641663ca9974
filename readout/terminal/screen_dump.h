#pragma once
// The last screen of a run as plain terminal lines, for the normal screen after the program ends:
// the closing lines stay in view, as they did when the program left its screen to the prompt.
#include <string>

#include "readout/console/screen.h"
#include "readout/terminal/colours.h"

namespace terminal {

// Rows 1 up to the cursor's row (the last row with text when the cursor stands below it), each
// without its trailing blanks, in their colours, attributes reset at the end of every line.
std::string screenDump(const readout::ScreenModel& screen, ColourMode mode);

}  // namespace terminal
