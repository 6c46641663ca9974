/*
 * Turns environment variables into one checked SettingsResult. Values are read through a lookup
 * function, so the same parsing works on the real environment or on any other source. The
 * variables are taken in turn, and the first value that is not accepted ends the reading with a
 * message naming it.
 */
#include "present/settings.h"

#include <cstdlib>

namespace present {

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  // A null pointer must not reach the std::string constructor, and this keeps an unset variable
  // apart from an empty one.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

namespace {

// Leaves ok false and the settings at their defaults, so choices read before the bad value are
// dropped.
SettingsResult refuse(std::string message) {
  SettingsResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

SettingsResult readSettings(const EnvironmentLookup& lookup) {
  SettingsResult result;
  Settings& settings = result.settings;

  // An empty value counts as unset here and in the choices below, so the default stays.
  if (const auto machine = lookup("PLATE_MACHINE"); machine && !machine->empty()) {
    const auto kind = pc::parseMachineKind(*machine);
    if (!kind) {
      return refuse("PLATE_MACHINE=" + *machine +
                    " is not a machine: use one of " + pc::machineKindNames());
    }
    settings.machine.kind = *kind;
  }

  if (const auto display = lookup("PLATE_DISPLAY"); display && !display->empty()) {
    if (*display == "window") {
      settings.display = DisplayChoice::Window;
    } else if (*display == "terminal") {
      settings.display = DisplayChoice::Terminal;
    } else if (*display == "none") {
      settings.display = DisplayChoice::None;
    } else {
      return refuse("PLATE_DISPLAY=" + *display + " is not a display: use window, terminal or none");
    }
  }

  if (const auto clock = lookup("PLATE_CLOCK"); clock && !clock->empty()) {
    if (*clock == "fast") {
      settings.machine.clock = pc::ClockMode::Fast;
    } else if (*clock == "realtime") {
      settings.machine.clock = pc::ClockMode::RealTime;
    } else {
      return refuse("PLATE_CLOCK=" + *clock + " is not a clock: use fast or realtime");
    }
  }

  if (const auto viewer = lookup("PLATE_VIEWER"); viewer && !viewer->empty()) {
    if (*viewer == "native") {
      settings.viewer = ViewerChoice::Native;
    } else if (*viewer == "8086") {
      settings.viewer = ViewerChoice::Code8086;
    } else {
      return refuse("PLATE_VIEWER=" + *viewer + " is not a viewer: use native or 8086");
    }
  }

  // Needs no test for empty, since an empty path already means no snapshot.
  if (const auto snapshot = lookup("PLATE_SNAPSHOT")) settings.snapshotPath = *snapshot;

  result.ok = true;
  return result;
}

SettingsResult readSettingsFromEnvironment() { return readSettings(environmentValue); }

bool displayNamed(const EnvironmentLookup& lookup) {
  const auto x = lookup("DISPLAY");
  const auto wayland = lookup("WAYLAND_DISPLAY");
  // DISPLAY set but empty with WAYLAND_DISPLAY=wayland-0 still gives true.
  return (x && !x->empty()) || (wayland && !wayland->empty());
}

}  // namespace present
