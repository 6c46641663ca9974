#pragma once
// The platform settings of a picture program run, from the environment:
//   PLATE_MACHINE  vesa (default), or another name of the machine table (pc/machine_table.cpp)
//   PLATE_DISPLAY  window (default when a display is available), terminal (default when there is
//                  none but standard input and output are a terminal), none
//   PLATE_SNAPSHOT FILE.png: the emulated screen when the picture is at its fullest (the moment
//                  of pc::Pc::setWaitHook)
//   PLATE_CLOCK    fast, or realtime (the default)
//   PLATE_VIEWER   8086 (the default): the program file's own bytes on the emulated processor;
//                  native: the viewer as C++ calling the machine's services
#include <functional>
#include <optional>
#include <string>

#include "pc/pc.h"

namespace present {

enum class DisplayChoice {
  Automatic,  // a window when a display is available, else the terminal if there is one, else none
  Window,
  Terminal,
  None,
};

enum class ViewerChoice {
  Native,    // the viewer in C++ (picture/), on the machine's services
  Code8086,  // the program's own code on the emulated 8086
};
// What PLATE_VIEWER is when it is not set.
inline constexpr ViewerChoice kDefaultViewer = ViewerChoice::Code8086;

struct Settings {
  pc::Config machine;
  ViewerChoice viewer = kDefaultViewer;
  DisplayChoice display = DisplayChoice::Automatic;
  std::string snapshotPath;  // empty: no snapshot
};

struct SettingsResult {
  bool ok = false;
  std::string error;  // which setting is wrong and what it may be
  Settings settings;
};

// `lookup` gives a variable's value, or nothing when it is not set (std::getenv by default).
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
SettingsResult readSettings(const EnvironmentLookup& lookup);
std::optional<std::string> environmentValue(const char* name);  // std::getenv as a lookup
SettingsResult readSettingsFromEnvironment();

// Whether a display server is named in the environment ($DISPLAY or $WAYLAND_DISPLAY).
bool displayNamed(const EnvironmentLookup& lookup);

}  // namespace present
