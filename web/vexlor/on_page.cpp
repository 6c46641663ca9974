#include "web/vexlor/on_page.h"

#include <emscripten.h>

#include <string>

#include "web/vexlor/run.h"

namespace web {

namespace {

VexlorRun* current = nullptr;
std::string shownText;

EM_JS(void, vexlor_screen_shown, (), { vexlorPage.screenShown(); });
EM_JS(void, vexlor_ended, (int stopped), { vexlorPage.ended(stopped !== 0); });
// The page's file panel works on the same file system as the program.
EM_JS(void, vexlor_attach_storage, (), { vexlorPage.attach(FS, IDBFS); });

}  // namespace

int runVexlor(PageScreen& screen, int stoppedCode) {
  VexlorRun run(screen);
  current = &run;
  const VexlorRunEnd end = run.run();
  shownText = run.screenText();
  current = nullptr;
  vexlor_ended(end.stopped ? 1 : 0);
  return end.stopped ? stoppedCode : end.exitCode;
}

bool vexlorKey(const char* key, bool ctrl, bool alt, bool meta) {
  if (current == nullptr) return false;
  const auto typed = vexlorKeyForDom(key, {.ctrl = ctrl, .alt = alt, .meta = meta});
  if (!typed) return false;
  current->pushKey(*typed);
  return true;
}

void vexlorFrame(double pageMillis) {
  if (current != nullptr && current->frame(pageMillis)) vexlor_screen_shown();
}

void stopVexlor() {
  if (current != nullptr) current->stop();
}

}  // namespace web

extern "C" {

// Called once, when the page starts: hands its file panel the file system.
EMSCRIPTEN_KEEPALIVE void vexlor_attach() { web::vexlor_attach_storage(); }

// The screen's 25 rows as text (UTF-8, rows joined by '\n'): the run's, or the last run's as it
// ended.
EMSCRIPTEN_KEEPALIVE const char* vexlor_screen_text() {
  if (web::current != nullptr) web::shownText = web::current->screenText();
  return web::shownText.c_str();
}

}  // extern "C"
