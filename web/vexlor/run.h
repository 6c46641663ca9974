#pragma once
// One run of VEXLOR on the page: the same program and services as on the terminal, with the
// page's keys and screen as its console, and its current directory in the browser's storage
// (web/page/vexlor.js). The screen keeps its last picture when the program ends.
#include <string>

#include "readout/console/console.h"
#include "readout/console/files.h"
#include "readout/program.h"
#include "web/shared/idle_on_page.h"
#include "web/shared/page_screen.h"
#include "web/vexlor/display.h"
#include "web/vexlor/keys.h"

namespace web {

struct VexlorRunEnd {
  bool stopped = false;  // switched off from the page before the program ended
  int exitCode = 0;
};

class VexlorRun {
 public:
  explicit VexlorRun(PageScreen& screen);

  VexlorRunEnd run();
  void stop() { keys_.stop(); }
  void pushKey(std::string key) { keys_.push(std::move(key)); }
  bool frame(double pageMillis) { return display_.frame(pageMillis); }
  std::string screenText() const;

 private:
  IdleOnPage idle_;
  VexlorKeys keys_{idle_};
  VexlorDisplay display_;
  readout::Console console_{keys_, display_};
  readout::FileServices files_;
  readout::Program program_{console_, files_};
};

}  // namespace web
