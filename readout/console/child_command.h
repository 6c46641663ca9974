#pragma once
// How a command line is handed to the command processor: the program, its arguments and the
// changes to the environment, worked out without starting anything.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace readout {

struct ChildCommand {
  std::string program;                 // the path started
  std::vector<std::string> arguments;  // argv, the program's name first
  std::optional<std::string> path;     // the child's PATH when it differs from ours
};

// With COMSPEC set (and not empty): COMSPEC "/C" commandLine. Otherwise /bin/sh -c commandLine,
// with the current folder searched before the inherited PATH (or the system default without one),
// and the command word looked up there as DOS would (command_lookup.h).
ChildCommand childCommandFor(std::string_view commandLine, const char* comspec,
                             const char* inheritedPath, const std::string& currentFolder);

}  // namespace readout
