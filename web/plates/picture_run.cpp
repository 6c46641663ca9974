#include "web/plates/picture_run.h"

#include "pc/processor.h"
#include "picture/records/image_layout.h"

namespace web {

namespace {

pc::Config configFor(const PictureRunRequest& request, pc::IdleHost& host) {
  return pc::Config{.kind = request.machine, .clock = request.clock, .host = &host};
}

}  // namespace

PictureRun::PictureRun(const PictureRunRequest& request, PageScreen& screen,
                       std::function<void()> onPictureShown)
    : machine_(configFor(request, host_)),
      screen_(screen),
      onPictureShown_(std::move(onPictureShown)),
      choice_(request.viewer),
      program_(request.program),
      arguments_(request.arguments) {}

PictureRunEnd PictureRun::run() {
  PictureRunEnd end;
  const pc::LoadResult loaded = machine_.load(program_, arguments_);
  if (!loaded.ok) {
    end.error = loaded.error;
    return end;
  }
  end.loaded = true;
  machine_.setOutput([this](std::string_view text) { printed_.append(text); });
  machine_.bindNative(machine_services::FarPtr{machine_.imageSegment(), picture::kTickHandlerOffset},
                      [this] { picture::tickHandler(machine_, *viewer_); });
  machine_.setWaitHook([this] {
    showNow(lastScanMillis_);
    // A text screen is no picture: the native run writes no snapshot of it either.
    if (onPictureShown_ && !machine_.showsText()) onPictureShown_();
  });
  if (choice_ == present::ViewerChoice::Code8086) {
    // The program's own code: it idles on the page and ends by itself, or by stop(), at once.
    const pc::Pc::ProgramEnd ran = machine_.runProgram();
    end.stopped = ran.why == pc::Pc::ProgramEnd::Why::PoweredOff;
    end.exitCode = ran.exitCode;
    end.error = ran.fault;
    if (!end.stopped) showNow(lastScanMillis_);
    return end;
  }
  int result = 0;
  // The page's only catch (web/CMakeLists.txt): the frames between here and the service that
  // throws run no destructors.
  try {
    result = picture::runViewer(machine_, *viewer_);
  } catch (const pc::PoweredOff&) {
    end.stopped = true;
  }
  if (!end.stopped) {
    end.exitCode = machine_.exitCode().value_or(result);
    showNow(lastScanMillis_);
  }
  return end;
}

void PictureRun::stop() {
  machine_.powerOff();
  IdleOnPage::wake();
}

void PictureRun::pushKey(present::PcKey key) {
  machine_.pushKey(key.code, key.scan);
  IdleOnPage::wake();
}

void PictureRun::frame(double pageMillis) {
  if (watch_.due(machine_.displayVersion(), machine_.showsText(), pageMillis) == present::Look::None) return;
  showNow(pageMillis);
}

void PictureRun::showNow(double pageMillis) {
  watch_.looked(machine_.displayVersion(), pageMillis);
  lastScanMillis_ = pageMillis;
  screen_.show(machine_.scanOut());
}

}  // namespace web
