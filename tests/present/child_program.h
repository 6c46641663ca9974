#pragma once
// A built program run as a child process that the test keeps talking to: signals, the time it
// takes to end, and its standard output and error (collected in files).
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"

namespace present_test {

struct Ending {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
};

class ChildProgram {
 public:
  // Starts args[0] with `args`, the environment plus `setEnv`, standard input from /dev/null.
  ChildProgram(const std::vector<std::string>& args, const tools_test::Environment& setEnv);
  ~ChildProgram();  // kills it if it still runs
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  void signal(int number) const;
  // Waits at most `limit` for the end; nothing when it still runs.
  std::optional<Ending> waitEnd(std::chrono::milliseconds limit);
  std::string output() const;
  std::string errors() const;

 private:
  pid_t pid_ = -1;
  std::optional<Ending> ending_;
  std::string outPath_;
  std::string errPath_;
};

}  // namespace present_test
