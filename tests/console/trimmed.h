#pragma once
// A screen row or line as the tests compare it: without its trailing blanks.
#include <string>

namespace readout::testing {

inline std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace readout::testing
