#pragma once
// What shows the screen model to a person: the terminal backend, or nothing in the tests.
#include "readout/console/screen.h"

namespace readout {

class Display {
 public:
  virtual ~Display() = default;
  // Bring the view up to date with the model. `urgent` false lets a display skip the update when
  // it was brought up to date only moments ago (it must still keep up at 30 updates a second).
  virtual void update(const ScreenModel& screen, bool urgent) = 0;
  virtual void bell() = 0;
  // Hand the terminal back as it was (before a child program runs) and take it again afterwards.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

// A display that shows nothing and counts bells: for tests and benchmarks.
class NullDisplay : public Display {
 public:
  void update(const ScreenModel&, bool) override {}
  void bell() override { ++bells; }
  void suspend() override {}
  void resume() override {}
  int bells = 0;
};

}  // namespace readout
