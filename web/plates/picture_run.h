#pragma once
// One run of a picture program on the page: the same loader, viewer and emulated PC as the
// native run (tools/session.cpp), on the page's one thread with the page as the machine's
// host. Its screen goes to a PageScreen, once a frame of the page and at the moment the picture
// is at its fullest (when PLATE_SNAPSHOT would take it).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "picture/viewer.h"
#include "present/pc_keys.h"
#include "present/screen_watch.h"
#include "present/settings.h"
#include "web/plates/page_host.h"
#include "web/shared/page_screen.h"

namespace web {

struct PictureRunRequest {
  std::span<const std::uint8_t> program;
  pc::MachineKind machine = pc::MachineKind::Vesa;
  pc::ClockMode clock = pc::ClockMode::RealTime;
  std::vector<std::string> arguments;  // the command tail, word by word
  present::ViewerChoice viewer = present::kDefaultViewer;
};

struct PictureRunEnd {
  bool loaded = false;      // false: the file is not a program the loader takes (see error)
  bool stopped = false;     // switched off from the page before the program ended
  int exitCode = 0;
  std::string error;        // also the processor's fault, with exit code 127
};

class PictureRun {
 public:
  // `onPictureShown` is called when the picture is at its fullest and on the screen.
  PictureRun(const PictureRunRequest& request, PageScreen& screen,
             std::function<void()> onPictureShown);

  // Runs the program to its end, idling on the page; the screen keeps its last frame.
  PictureRunEnd run();
  // Switches the machine off: run() returns soon after, with `stopped`.
  void stop();
  void pushKey(present::PcKey key);
  // One frame of the page: shows the machine's screen when it changed (or, on a text screen,
  // when its blink phases may have).
  void frame(double pageMillis);
  // What the program wrote through DOS so far.
  const std::string& printed() const { return printed_; }

 private:
  void showNow(double pageMillis);

  PageHost host_;
  pc::Pc machine_;
  picture::ViewerPtr viewer_ = picture::createViewer();
  PageScreen& screen_;
  std::function<void()> onPictureShown_;
  present::ViewerChoice choice_;
  std::span<const std::uint8_t> program_;
  std::vector<std::string> arguments_;
  std::string printed_;
  present::ScreenWatch watch_;
  double lastScanMillis_ = 0;
};

}  // namespace web
