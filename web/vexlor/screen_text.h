#pragma once
// VEXLOR's screen as text: what the page holds for screen readers (the element screen-text) and
// what its tests compare with the native program's screen.
#include <string>

#include "readout/console/screen.h"

namespace web {

// The 25 rows, each its 80 characters as the PC character set's glyphs in UTF-8, joined by '\n'.
std::string screenText(const readout::ScreenModel& screen);

}  // namespace web
