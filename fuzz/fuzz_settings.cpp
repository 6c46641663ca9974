// The settings the programs take from the environment: the input is the values of
// PLATE_MACHINE, PLATE_DISPLAY, PLATE_SNAPSHOT, PLATE_CLOCK, COLORTERM and TERM, separated by NUL
// bytes (those missing at the end are unset).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "present/settings.h"
#include "readout/terminal/terminal_display.h"

namespace {

enum Variable { kMachine, kDisplay, kSnapshot, kClock, kColourTerm, kTerm, kVariables };
constexpr std::array<const char*, kVariables> kNames = {
    "PLATE_MACHINE", "PLATE_DISPLAY", "PLATE_SNAPSHOT", "PLATE_CLOCK", "COLORTERM", "TERM"};

const char* valueOf(const std::optional<std::string>& value) {
  return value ? value->c_str() : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<std::optional<std::string>, kVariables> values;
  std::size_t field = 0;
  std::string current;
  for (std::size_t i = 0; i <= size && field < values.size(); ++i) {
    if (i == size || data[i] == 0) {
      values[field++] = current;
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  const present::SettingsResult result =
      present::readSettings([&](const char* name) -> std::optional<std::string> {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
          if (std::strcmp(name, kNames[i]) == 0) return values[i];
        }
        return std::nullopt;
      });
  if (result.ok == !result.error.empty()) std::abort();  // refused exactly when it says why
  (void)terminal::displayOptionsFor(valueOf(values[kColourTerm]), valueOf(values[kTerm]));
  return 0;
}
