#pragma once
// The command-line switches, the help text and the version notice.
#include <string_view>

#include "machine_services/machine_services.h"

namespace picture {

struct Viewer;

enum class SwitchOutcome {
  Continue,     // go on with detection and drawing
  ProgramEnded  // "/VER" or "?": the text is printed and the program has exited with code 0
};

SwitchOutcome parseSwitches(machine_services::MachineServices& machine, Viewer& viewer);

// Texts as the display-string service takes them, each ending in "$".
extern const std::string_view kHelpText;
extern const std::string_view kVersionNotice;
extern const std::string_view kNoAdapterMessage;
extern const std::string_view kUnsuitableAdapterMessage;

}  // namespace picture
