#pragma once
// VEXLOR's screen on the page's canvas. The program's output goes to the screen model; the page
// draws it once a frame of its own (frame()), and at once when the program waits for a key, so a
// typed letter's echo is on the canvas before the next frame. While output goes on without a
// wait, the program gives the page a turn about once a frame, so it sees the output as it comes.
#include <cstdint>
#include <optional>

#include "readout/console/display.h"
#include "web/shared/idle_on_page.h"
#include "web/shared/page_screen.h"
#include "web/vexlor/text_screen.h"

namespace web {

class VexlorDisplay final : public readout::Display {
 public:
  VexlorDisplay(IdleOnPage& idle, PageScreen& screen) : idle_(idle), screen_(screen) {}

  void update(const readout::ScreenModel& screen, bool urgent) override;
  void bell() override;
  // The page has no terminal to hand over.
  void suspend() override {}
  void resume() override {}

  // One frame of the page: draws the screen when it changed or its blink phases did; true when
  // it drew.
  bool frame(double pageMillis);

 private:
  IdleOnPage& idle_;
  PageScreen& screen_;
  const readout::ScreenModel* model_ = nullptr;
  bool cursorShown_ = false;
  // What the screen shows now.
  std::optional<std::uint64_t> drawnChanges_;
  bool drawnCursor_ = false;
  BlinkPhases drawnPhases_;
};

}  // namespace web
