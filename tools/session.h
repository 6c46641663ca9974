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

// Exit codes of runs that go wrong outside the program. A setting in the environment is wrong, or
// a window was asked for and none can be opened:
inline constexpr int kBadSetting = 1;
// The file is not a program the loader takes (or cannot be read), or the snapshot could not be
// written. 127 lies outside the codes the viewer gives, but for a key typing 127 (Ctrl+Backspace).
inline constexpr int kCannotRun = 127;
// The window was closed while the program ran: it ends as a key wait ends on Escape.
inline constexpr int kWindowClosed = 27;

struct SessionOptions {
  std::string programName = "plate";                // for messages and the window title
  std::optional<Settings> settings;                 // instead of the environment's
  std::function<void()> onPictureShown;             // the picture is up and its wait has begun
  // Each frame the window puts on the screen, with the emulated time it was scanned out at.
  std::function<void(const pc::Frame&, std::uint64_t emulatedMicros)> onFrameShown;
  int keyInput = 0;                                 // where keys come from without a window
  std::string fileName;                             // the program file's name, as DOS tells a .COM
};

// Loads `exe` with the command-line `args` and runs the viewer (or, with PLATE_VIEWER=8086, the
// program's own code) on a worker thread. Returns the
// program's exit code, or kBadSetting or kCannotRun with a message on standard error.
int runPictureProgram(std::span<const std::uint8_t> exe, std::vector<std::string> args);
int runPictureProgram(std::span<const std::uint8_t> exe, std::vector<std::string> args,
                      const SessionOptions& options);

}  // namespace present
