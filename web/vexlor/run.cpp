#include "web/vexlor/run.h"

#include <emscripten.h>

#include "web/vexlor/screen_text.h"

namespace web {

namespace {

// The browser's storage mounted as the current directory and read in (once a page).
EM_ASYNC_JS(void, vexlor_storage_ready, (), {
  vexlorPage.runStarted();
  await vexlorPage.storageReady();
});

}  // namespace

VexlorRun::VexlorRun(PageScreen& screen) : display_(idle_, screen) {}

VexlorRunEnd VexlorRun::run() {
  vexlor_storage_ready();
  VexlorRunEnd end;
  try {
    end.exitCode = readout::runProgram(program_);
  } catch (const readout::KeysExhausted&) {
    end.stopped = true;
  }
  files_.closeAll();
  console_.flush();
  return end;
}

std::string VexlorRun::screenText() const { return web::screenText(console_.screen()); }

}  // namespace web
