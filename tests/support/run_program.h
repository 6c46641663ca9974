#pragma once
// Runs one of the built programs as a child process, for the tests.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tools_test {

using Environment = std::vector<std::pair<std::string, std::string>>;

// What a child program is started with, all made before the fork: the child only execs.
class ChildStart {
 public:
  // args[0] is the program's path. The environment is ours without the names in `unset` and in
  // `set`, then `set` (a later setting of a name replaces an earlier one).
  ChildStart(const std::vector<std::string>& args, const Environment& set,
             const std::vector<std::string>& unset = {});
  ChildStart(const ChildStart&) = delete;
  ChildStart& operator=(const ChildStart&) = delete;

  // In the child after the fork: becomes the program, or ends with 126.
  [[noreturn]] void exec();

 private:
  std::vector<std::string> args_;
  std::vector<std::string> env_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

struct ProgramRun {
  int exitCode = -1;      // -1 when it did not end normally
  int signal = 0;         // the signal that ended it, if one did
  std::string output;     // standard output
  std::string errors;     // standard error
};

struct ProgramCall {
  std::vector<std::string> args;                             // args[0] is the program's path
  Environment setEnv;                                        // added to (or replacing) ours
  std::vector<std::string> unsetEnv;
  std::string input;           // standard input, then end of file
  bool closeInput = false;     // no standard input at all
  int timeoutSeconds = 60;     // killed after this
  std::uint64_t addressSpaceLimit = 0;  // bytes of address space it may take (0: no limit)
};

ProgramRun runProgram(const ProgramCall& call);

std::string binPath(const std::string& name);  // BIN_DIR/name

// A fresh temporary folder, removed with its files when this goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

bool fileExists(const std::string& path);
std::vector<unsigned char> readAll(const std::string& path);
std::string readText(const std::string& path);  // "" when it cannot be read
void writeAll(const std::string& path, const std::string& bytes);
void writeAll(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tools_test
