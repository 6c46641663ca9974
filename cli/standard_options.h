#pragma once
// What every program of the package answers as GNU tools do: `--help` and `--version` on standard
// output with exit code 0, and a usage error with exit code 2.
#include <optional>
#include <string>
#include <string_view>

namespace cli {

inline constexpr int kExitUsage = 2;

struct ProgramText {
  std::string_view name;   // as the user types it
  std::string_view usage;  // the help text: usage lines, then what the program does
};

// The version notice of a program of the package: its name, the package's version and licence.
std::string versionNotice(std::string_view name);

// Answers a lone `--help` or `--version` (the only argument): the help text or the version notice
// on standard output, and 0. Anything else: nothing, and no answer.
std::optional<int> answerLoneHelpOrVersion(int argc, const char* const* argv, const ProgramText& text);

// A usage error: "NAME: MESSAGE", then the help text, on standard error; returns kExitUsage.
int usageError(const ProgramText& text, std::string_view message);

}  // namespace cli
