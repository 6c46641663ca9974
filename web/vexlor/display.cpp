#include "web/vexlor/display.h"

#include <emscripten.h>

namespace web {

namespace {

// The page draws the screen now (page.js's drawScreen, which calls frame()).
EM_JS(void, vexlor_show_now, (), { vexlorPage.showNow(); });

EM_JS(void, vexlor_bell, (), { vexlorPage.bell(); });

}  // namespace

void VexlorDisplay::update(const readout::ScreenModel& screen, bool urgent) {
  model_ = &screen;
  cursorShown_ = urgent;
  if (urgent) {
    vexlor_show_now();
  } else {
    idle_.breathe();
  }
}

void VexlorDisplay::bell() { vexlor_bell(); }

bool VexlorDisplay::frame(double pageMillis) {
  if (model_ == nullptr) return false;
  const BlinkPhases phases = blinkPhasesAt(pageMillis);
  const bool unchanged = drawnChanges_ == model_->changeCount() && drawnCursor_ == cursorShown_;
  // Drawn again, too, when a blink phase moves on: every 8 of the VGA's frames, 9 times a second.
  if (unchanged && phases == drawnPhases_) return false;
  drawnChanges_ = model_->changeCount();
  drawnCursor_ = cursorShown_;
  drawnPhases_ = phases;
  screen_.show(pc::renderTextScreen(textScreenOf(*model_, cursorShown_, phases)));
  return true;
}

}  // namespace web
