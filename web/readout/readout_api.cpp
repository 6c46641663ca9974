// The calls readout_worker.js makes: a `readout` command line run as the native program runs
// it, its passes one after another with the progress told to the page, and one hit's grid.
#include <emscripten.h>

#include <sstream>
#include <string>
#include <vector>

#include "companion/run.h"
#include "web/readout/hit_grid.h"
#include "web/readout/page_passes.h"

namespace {

// The worker posts the progress on to the page (no more often than the page can show it).
EM_JS(void, tellProgress, (double done, double count), { Module.onProgress(done, count); });

void told(std::size_t done, std::size_t count) {
  tellProgress(static_cast<double>(done), static_cast<double>(count));
}

struct Session {
  std::vector<std::string> arguments;
  std::string output;
  std::string errors;
  std::string grid;
};

Session& session() {
  static Session s;
  return s;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void readout_clear() { session().arguments.clear(); }

EMSCRIPTEN_KEEPALIVE void readout_add_argument(const char* argument) {
  session().arguments.emplace_back(argument);
}

// Runs `readout` with the arguments added; its standard output and error are kept for
// readout_output() and readout_errors(). Returns its exit code.
EMSCRIPTEN_KEEPALIVE int readout_run() {
  Session& s = session();
  std::ostringstream out;
  std::ostringstream err;
  const web::PagePasses passes(told);
  const int code = companion::runCompanion(s.arguments, companion::Streams{out, err, false, false, {}},
                                           passes);
  s.output = std::move(out).str();
  s.errors = std::move(err).str();
  return code;
}

EMSCRIPTEN_KEEPALIVE const char* readout_output() { return session().output.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* readout_errors() { return session().errors.c_str(); }

// The SVG picture of a hit, given as its line of the JSON output; empty when it cannot be drawn.
EMSCRIPTEN_KEEPALIVE const char* readout_hit_grid(const char* record) {
  Session& s = session();
  s.grid = web::hitGridSvg(record);
  return s.grid.c_str();
}

}  // extern "C"
