/*
 * Writes the replies to `--help`, `--version` and a wrong command line through C stdio and hands
 * the exit code back to the caller; nothing here ends the program itself.
 */
#include "cli/standard_options.h"

#include <cstdio>

#ifndef PACKAGE_VERSION
#error "PACKAGE_VERSION names the package's version"
#endif

namespace cli {

namespace {

// Writes by length, since a string_view need not end in a zero byte.
void put(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

}  // namespace

std::string versionNotice(std::string_view name) {
  return std::string(name) +
         " (plates-and-readout) " PACKAGE_VERSION "\n"
         "Copyright (c) the VEXLOR, PLATE1 and PLATE2 authors.\n"
         "MIT licence: free to use, change and pass on; there is NO WARRANTY.\n";
}

std::optional<int> answerLoneHelpOrVersion(int argc, const char* const* argv, const ProgramText& text) {
  // argv[0] counts as well, so two entries mean one argument; `--help` beside another argument
  // gets no answer here.
  if (argc != 2) return std::nullopt;
  const std::string_view arg = argv[1];
  if (arg == "--help") {
    put(stdout, text.usage);
    return 0;
  }
  if (arg == "--version") {
    put(stdout, versionNotice(text.name));
    return 0;
  }
  return std::nullopt;
}

int usageError(const ProgramText& text, std::string_view message) {
  put(stderr, text.name);
  put(stderr, ": ");
  put(stderr, message);
  put(stderr, "\n");
  put(stderr, text.usage);
  return kExitUsage;
}

}  // namespace cli
