#include "child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace present_test {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int counter = 0;

}  // namespace

std::string binPath(const std::string& name) { return std::string(BIN_DIR) + "/" + name; }

ChildProgram::ChildProgram(const std::vector<std::string>& args,
                           const std::vector<std::pair<std::string, std::string>>& setEnv) {
  const std::string stem = "/tmp/present_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  outPath_ = stem + ".out";
  errPath_ = stem + ".err";
  // In a sanitizer build: the display libraries do not free everything at exit, and the programs
  // here are timed to their end, which a leak search would lengthen.
  std::vector<std::pair<std::string, std::string>> settings = setEnv;
  settings.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& [name, value] : settings) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : settings) env.push_back(name + "=" + value);
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argsCopy = args;
  for (auto& a : argsCopy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);  // keys typed at the test's terminal are not its business
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(126);
  }
  ::close(in);
  ::close(out);
  ::close(err);
}

ChildProgram::~ChildProgram() {
  if (pid_ > 0 && !ending_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::unlink(outPath_.c_str());
  ::unlink(errPath_.c_str());
}

void ChildProgram::signal(int number) const {
  if (pid_ > 0 && !ending_) ::kill(pid_, number);
}

std::optional<Ending> ChildProgram::waitEnd(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ending_) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      Ending end;
      if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
      ending_ = end;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return ending_;
}

std::string ChildProgram::output() const { return slurp(outPath_); }
std::string ChildProgram::errors() const { return slurp(errPath_); }

}  // namespace present_test
