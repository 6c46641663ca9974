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
  // Nothing answers to the command word: nothing is started, and the command processor says so
  // (kBadCommand) and waits for a key (kAwaitKey) before the caller takes up its screen again.
  bool notFound = false;
};

// What our command processor says of a command it cannot find, as DOS's said it.
inline constexpr std::string_view kBadCommand = "Bad command or file name";
inline constexpr std::string_view kAwaitKey = "Press any key to continue . . .";

// With COMSPEC set (and not empty): COMSPEC "/C" commandLine, whose own command processor looks
// the command up and reports on it. Otherwise /bin/sh -c commandLine, with the current folder
// searched before the inherited PATH (or the system default without one), and the command word
// looked up there as DOS would (command_lookup.h); a plain command word found nowhere is
// notFound.
ChildCommand childCommandFor(std::string_view commandLine, const char* comspec,
                             const char* inheritedPath, const std::string& currentFolder);

}  // namespace readout
