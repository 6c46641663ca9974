#pragma once
// VEXLOR among the page's programs: page_api.cpp runs it, hands it keys and frames, and stops it
// through these, as it does a picture program's run. One run at a time.
#include "web/shared/page_screen.h"

namespace web {

// Runs VEXLOR to its end on `screen`; the program's exit code, or `stoppedCode` when it was
// stopped from the page.
int runVexlor(PageScreen& screen, int stoppedCode);
// False when no VEXLOR run is going on, or the key is not one VEXLOR takes.
bool vexlorKey(const char* key, bool ctrl, bool alt, bool meta);
void vexlorFrame(double pageMillis);
void stopVexlor();

}  // namespace web
