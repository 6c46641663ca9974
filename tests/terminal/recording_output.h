#pragma once
// A terminal output that keeps every write apart, for tests that count and read them.
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_output.h"

namespace terminal_test {

class RecordingOutput : public terminal::TerminalOutput {
 public:
  void write(std::string_view bytes) override { writes.emplace_back(bytes); }
  std::string all() const {
    std::string joined;
    for (const std::string& w : writes) joined += w;
    return joined;
  }
  std::vector<std::string> writes;
};

}  // namespace terminal_test
