// The free space on the page: what the browser's storage takes for the page beyond what it holds
// (its own estimate, as navigator.storage gives it).
#include <emscripten.h>

#include "readout/console/free_space.h"

namespace readout {

namespace {

EM_ASYNC_JS(double, vexlor_free_bytes, (), { return await vexlorPage.freeBytes(); });

}  // namespace

double freeBytes(const std::string&) { return vexlor_free_bytes(); }

}  // namespace readout
