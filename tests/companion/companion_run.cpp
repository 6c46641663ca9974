/*
 * Runs the program under test and collects its exit code, output and error text. runInProcess()
 * calls the run function with string streams; runProgram() turns its arguments into a script for
 * runScript(), which reads standard output through a pipe and standard error through a temporary
 * file. The fixture gives each test a folder of its own.
 */
#include "tests/companion/companion_run.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "companion/run.h"

namespace companion::testing {

namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Outcome runInProcess(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  Outcome outcome;
  outcome.code = runCompanion(args, Streams{out, err, false, false, {}});
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

Outcome runProgram(const std::string& arguments) {
  return runScript("\"$READOUT\" " + arguments);
}

Outcome runScript(const std::string& script) {
  std::string errPattern = (std::filesystem::temp_directory_path() / "readout-err-XXXXXX").string();
  const int errFd = ::mkstemp(errPattern.data());
  EXPECT_GE(errFd, 0);
  std::string quoted = "'";
  // Single quotes carry the script unchanged through the shell of popen() to bash. A quote inside
  // it closes the string, adds an escaped quote and reopens: it's becomes 'it'\''s'.
  for (const char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  const std::string command = "READOUT='" + std::string(BIN_DIR) + "/readout' bash -c " + quoted +
                              " 2>" + errPattern;
  Outcome outcome;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    outcome.out.append(buffer, got);
  const int status = ::pclose(pipe);
  // A script ending in exit 3 gives 3; a shell that was itself ended by a signal gives -1.
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.err = readAll(errPattern);
  ::close(errFd);
  std::filesystem::remove(errPattern);
  return outcome;
}

void ScratchFolder::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "readout-cli-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void ScratchFolder::TearDown() {
  // With an error_code, a failed removal is not thrown, so leftovers do not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string ScratchFolder::write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path path = dir_ / name;
  // The temporary stream closes at the end of this statement, so the file is written out before
  // its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b". Empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

}  // namespace companion::testing
