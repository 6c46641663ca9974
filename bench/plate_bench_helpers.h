#pragma once
// What the picture program's benchmarks share: PLATE1's program file as the build made it, the
// settings of a PLATE1 session, and the processor time this process has used.
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/session.h"

namespace bench {

// Empty when the build has not made it.
inline std::vector<std::uint8_t> plate1File() {
  std::ifstream in(std::string(BIN_DIR) + "/PLATE1.EXE", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PLATE1 session shown on `display`, with the settings' defaults otherwise.
inline present::SessionOptions plate1Session(present::DisplayChoice display) {
  present::SessionOptions options;
  options.programName = "PLATE1";
  options.settings = present::Settings{};
  options.settings->display = display;
  return options;
}

// User and system time, in seconds.
inline double processorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace bench
