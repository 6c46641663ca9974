// What page.js calls: the machines and programs to choose from, a run and its end, keys, and the
// screen once a frame. One run at a time; page.js stops a run and awaits its end before the next.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/machine_table.h"
#include "web/shared/dom_keys.h"
#include "web/shared/page_screen.h"
#include "web/plates/picture_run.h"
#include "web/programs.h"
#include "web/vexlor/on_page.h"

namespace {

// Results of a run for page.js, besides the program's own exit codes.
constexpr int kNotAProgram = -1;  // the loader refused the file (page_error says why)
constexpr int kStopped = -2;      // switched off from the page

web::PageScreen screen;
web::PictureRun* current = nullptr;
std::string error;
std::string printed;
std::string listing;

EM_JS(void, page_picture_shown, (), { Module.onPictureShown(); });

std::vector<std::string> wordsOf(const char* tail) {
  std::vector<std::string> words;
  std::istringstream in(tail);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

int runPicture(std::span<const std::uint8_t> program, const char* machine, const char* tail,
               int fast) {
  error.clear();
  printed.clear();
  web::PictureRunRequest request;
  request.program = program;
  const auto kind = pc::parseMachineKind(machine);
  if (!kind) {
    error = std::string("no machine ") + machine + ": use one of " + pc::machineKindNames();
    return kNotAProgram;
  }
  request.machine = *kind;
  request.clock = fast != 0 ? pc::ClockMode::Fast : pc::ClockMode::RealTime;
  request.arguments = wordsOf(tail);
  auto run = std::make_unique<web::PictureRun>(request, screen, [] { page_picture_shown(); });
  current = run.get();
  const web::PictureRunEnd end = run->run();
  current = nullptr;
  printed = run->printed();
  if (!end.loaded) {
    error = end.error;
    return kNotAProgram;
  }
  return end.stopped ? kStopped : end.exitCode;
}

}  // namespace

extern "C" {

// "NAME\tDESCRIPTION\n" for every machine, in the table's order.
EMSCRIPTEN_KEEPALIVE const char* page_machines() {
  listing.clear();
  for (const pc::MachineRow& row : pc::machineTable()) {
    listing.append(row.name).append("\t").append(row.description).append("\n");
  }
  return listing.c_str();
}

// "NAME\tFILE\n" for every built-in program; FILE (fetched by the page, gzipped, as FILE.gz) is
// empty for a program built into the page.
EMSCRIPTEN_KEEPALIVE const char* page_programs() {
  listing.clear();
  for (const web::BuiltInProgram& program : web::builtInPrograms()) {
    listing.append(program.name).append("\t").append(program.file).append("\n");
  }
  return listing.c_str();
}

// Runs a picture program file (`bytes`: a built-in one the page fetched, or one opened on the
// page) or, without bytes, the program built into the page by that name. Returns its exit code,
// kNotAProgram or kStopped; idles on the page while it runs.
EMSCRIPTEN_KEEPALIVE int page_run(const char* name, const std::uint8_t* bytes, int length,
                                  const char* machine, const char* tail, int fast) {
  if (bytes != nullptr) {
    return runPicture({bytes, static_cast<std::size_t>(length)}, machine, tail, fast);
  }
  for (const web::BuiltInProgram& program : web::builtInPrograms()) {
    if (program.name != name) continue;
    if (program.kind == web::ProgramKind::Vexlor) return web::runVexlor(screen, kStopped);
  }
  error = std::string("no program ") + name;
  return kNotAProgram;
}

EMSCRIPTEN_KEEPALIVE void page_stop() {
  if (current != nullptr) current->stop();
  web::stopVexlor();
}

// A key of the page (KeyboardEvent.key and its modifiers). Returns 1 when the key went to the
// program (the page then keeps it from the browser), 0 when it is left to the browser.
EMSCRIPTEN_KEEPALIVE int page_key(const char* key, int ctrl, int alt, int meta) {
  if (web::vexlorKey(key, ctrl != 0, alt != 0, meta != 0)) return 1;
  const auto pcKey = web::pcKeyForDom(key, {.ctrl = ctrl != 0, .alt = alt != 0, .meta = meta != 0});
  if (!pcKey || current == nullptr) return 0;
  current->pushKey(*pcKey);
  return 1;
}

// One frame of the page: brings the screen up to date. Returns its generation (page.js draws
// when it changed).
EMSCRIPTEN_KEEPALIVE std::uint32_t page_frame(double pageMillis) {
  if (current != nullptr) current->frame(pageMillis);
  web::vexlorFrame(pageMillis);
  return screen.generation();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* page_screen_rgba() { return screen.rgba(); }
EMSCRIPTEN_KEEPALIVE int page_screen_width() { return screen.width(); }
EMSCRIPTEN_KEEPALIVE int page_screen_height() { return screen.height(); }
// The rectangles that changed since page.js last took them: x, y, width and height of each.
static_assert(sizeof(web::ChangedRect) == 4 * sizeof(std::int32_t));
EMSCRIPTEN_KEEPALIVE const web::ChangedRect* page_screen_changes() { return screen.changes().data(); }
EMSCRIPTEN_KEEPALIVE int page_screen_change_count() { return static_cast<int>(screen.changes().size()); }
EMSCRIPTEN_KEEPALIVE void page_screen_changes_taken() { screen.changesTaken(); }
EMSCRIPTEN_KEEPALIVE const char* page_printed() {
  return current != nullptr ? current->printed().c_str() : printed.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* page_error() { return error.c_str(); }

}  // extern "C"
