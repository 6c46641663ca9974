#pragma once
// One run of a picture program file as DOS would start it, on the emulated PC, presented in a
// window or without one as the settings say.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "present/settings.h"

namespace present {

// The exit code of a run that could not start: the file is not a program the loader takes, a
// setting is wrong, no window could be opened, or the snapshot could not be written. 127 is
// outside the codes the viewer itself gives but for a key typing 127 (Ctrl+Backspace).
inline constexpr int kCannotRun = 127;

struct SessionOptions {
  std::string programName = "plate";                // for messages and the window title
  std::optional<Settings> settings;                 // instead of the environment's
  std::function<void()> onPictureShown;             // the picture is up and its wait has begun
  int keyInput = 0;                                 // where keys come from without a window
};

// Loads `exe` with the command-line `args` and runs the viewer on a worker thread. Returns the
// program's exit code, or kCannotRun with a message on standard error.
int runPictureProgram(std::span<const std::uint8_t> exe, std::vector<std::string> args);
int runPictureProgram(std::span<const std::uint8_t> exe, std::vector<std::string> args,
                      const SessionOptions& options);

}  // namespace present
