// Starting a child program from VEXLOR on the page: the page has no command processor and no
// programs besides VEXLOR, so every command is one found nowhere. The program is answered as the
// native command processor answers such a command (on its screen, until a key), and the page
// says beside the screen why.
#include <emscripten.h>

#include <string>

#include "readout/console/command_not_found.h"
#include "readout/console/console.h"
#include "readout/console/files.h"

namespace readout {

namespace {

EM_JS(void, vexlor_command_not_found, (const char* command), {
  vexlorPage.commandNotFound(UTF8ToString(command));
});

}  // namespace

int FileServices::runChild(std::string_view commandLine, Console& console) {
  vexlor_command_not_found(std::string(commandLine).c_str());
  return reportCommandNotFound(console);
}

}  // namespace readout
