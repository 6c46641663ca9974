#pragma once
// VEXLOR's screen model as the emulated VGA's text mode 03h shows it: the same cells through the
// same character generator (pc/text_renderer.h), in the 16 text colours, with blinking and the
// cursor.
#include "pc/board/text_renderer.h"
#include "readout/console/screen.h"

namespace web {

// The blink phases at `pageMillis` of the page's clock, counted in the VGA's 70 Hz frames.
struct BlinkPhases {
  bool characters = true;
  bool cursor = true;
  bool operator==(const BlinkPhases&) const = default;
};
BlinkPhases blinkPhasesAt(double pageMillis);

// The model's cells and cursor as a text screen of mode 03h; the cursor is drawn only when
// `cursorShown` (the program waits for a key, as the terminal display shows it).
pc::TextScreen textScreenOf(const readout::ScreenModel& screen, bool cursorShown,
                            BlinkPhases phases);

}  // namespace web
