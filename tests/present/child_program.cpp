#include "child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace present_test {
namespace {

int counter = 0;

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& args,
                           const tools_test::Environment& setEnv) {
  const std::string stem = "/tmp/present_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  outPath_ = stem + ".out";
  errPath_ = stem + ".err";
  tools_test::Environment env = setEnv;
  // In a sanitizer build: the display libraries do not free everything at exit, and the programs
  // here are timed to their end, which a leak search would lengthen. The run's other options are
  // kept; the last setting of a flag is the one that counts.
  const char* asanOptions = std::getenv("ASAN_OPTIONS");
  env.emplace_back("ASAN_OPTIONS",
                   std::string(asanOptions != nullptr ? asanOptions : "") + ":detect_leaks=0");
  tools_test::ChildStart start(args, env);
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);  // keys typed at the test's terminal are not its business
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    start.exec();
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

std::string ChildProgram::output() const { return tools_test::readText(outPath_); }
std::string ChildProgram::errors() const { return tools_test::readText(errPath_); }

}  // namespace present_test
