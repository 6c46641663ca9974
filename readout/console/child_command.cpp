#include "readout/console/child_command.h"

#include <algorithm>
#include <cctype>

#include "readout/console/command_lookup.h"

namespace readout {
namespace {

// A command name the shell takes as it is: no blanks, quotes or other characters it acts on.
bool isPlainName(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
  });
}

// `text` as one word of a shell command line, whatever it holds.
std::string shellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The command line with its command word replaced by the file it calls up in `searchPath` as DOS
// would find it (ZEPHLO runs zephlo.exe); unchanged when the word is one the shell reads itself
// (it reports what it cannot run in its own words); nothing when no file answers to it.
std::optional<std::string> withCommandFound(std::string_view commandLine, std::string_view searchPath) {
  const std::size_t end = std::min(commandLine.find(' '), commandLine.size());
  const std::string_view word = commandLine.substr(0, end);
  if (!isPlainName(word)) return std::string(commandLine);
  const std::optional<std::string> found = findDosCommand(word, searchPath);
  if (!found) return std::nullopt;
  return shellQuoted(*found) + std::string(commandLine.substr(end));
}

}  // namespace

ChildCommand childCommandFor(std::string_view commandLine, const char* comspec,
                             const char* inheritedPath, const std::string& currentFolder) {
  ChildCommand command;
  if (comspec != nullptr && *comspec != '\0') {
    command.program = comspec;
    command.arguments = {comspec, "/C", std::string(commandLine)};
    return command;
  }
  const std::string rest =
      inheritedPath != nullptr ? inheritedPath : "/usr/local/bin:/usr/bin:/bin";
  command.path = rest.empty() ? currentFolder : currentFolder + ":" + rest;
  const std::optional<std::string> line = withCommandFound(commandLine, *command.path);
  if (!line) {
    command.notFound = true;
    return command;
  }
  command.program = "/bin/sh";
  command.arguments = {"sh", "-c", *line};
  return command;
}

}  // namespace readout
