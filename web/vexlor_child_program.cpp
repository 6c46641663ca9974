// Starting a child program from VEXLOR on the page: the page has no command processor and no
// programs besides VEXLOR, so every command is one that cannot be found. As the command
// processor would, the page says so (in a line of its own, beside the screen) and the run goes on
// as after any child that ended.
#include <emscripten.h>

#include <string>

#include "readout/console/console.h"
#include "readout/console/errors.h"
#include "readout/console/files.h"

namespace readout {

namespace {

EM_JS(void, vexlor_command_not_found, (const char* command), {
  vexlorPage.commandNotFound(UTF8ToString(command));
});

}  // namespace

int FileServices::runChild(std::string_view commandLine, Console& console) {
  console.flush();
  vexlor_command_not_found(std::string(commandLine).c_str());
  return kNoError;
}

}  // namespace readout
