#include "readout/console/child_command.h"

namespace readout {

ChildCommand childCommandFor(std::string_view commandLine, const char* comspec,
                             const char* inheritedPath, const std::string& currentFolder) {
  ChildCommand command;
  if (comspec != nullptr && *comspec != '\0') {
    command.program = comspec;
    command.arguments = {comspec, "/C", std::string(commandLine)};
    return command;
  }
  command.program = "/bin/sh";
  command.arguments = {"sh", "-c", std::string(commandLine)};
  const std::string rest =
      inheritedPath != nullptr ? inheritedPath : "/usr/local/bin:/usr/bin:/bin";
  command.path = rest.empty() ? currentFolder : currentFolder + ":" + rest;
  return command;
}

}  // namespace readout
