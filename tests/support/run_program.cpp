/*
 * Starts a program with its three standard streams on pipes, collects what it writes and reports
 * how it ended; small helpers for temporary folders and whole files go with it. ChildStart
 * prepares the arguments and environment, runProgram forks, feeds the input, polls both outputs
 * until they end or time runs out, and then waits for the child. The parent must close its copies
 * of the child's pipe ends, or it would never see the outputs end.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace tools_test {

namespace {

// Makes one read of at most 4096 bytes. End of file and a read error both leave `into` unchanged,
// which is how runProgram notices that a stream is finished.
void drain(int fd, std::string& into) {
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0) into.append(buffer, static_cast<std::size_t>(got));
}

}  // namespace

ChildStart::ChildStart(const std::vector<std::string>& args, const Environment& set,
                       const std::vector<std::string>& unset)
    : args_(args) {
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // Cut at the first '=', since a value may hold more of them: A=B=C has the name A.
    const std::string name = entry.substr(0, entry.find('='));
    bool drop = false;
    for (const auto& [setName, value] : set) drop = drop || setName == name;
    for (const auto& unsetName : unset) drop = drop || unsetName == name;
    if (!drop) env_.push_back(entry);
  }
  for (std::size_t i = 0; i < set.size(); ++i) {
    bool replaced = false;
    for (std::size_t later = i + 1; later < set.size(); ++later) {
      // Only the last setting of a name goes in: A=1 followed by A=2 passes just A=2.
      replaced = replaced || set[later].first == set[i].first;
    }
    if (!replaced) env_.push_back(set[i].first + "=" + set[i].second);
  }
  // The pointers refer to the characters inside args_ and env_, so both lists must be complete by
  // now: a later push_back could move the strings and leave the pointers dangling.
  for (auto& a : args_) argv_.push_back(a.data());
  argv_.push_back(nullptr);
  for (auto& e : env_) envp_.push_back(e.data());
  envp_.push_back(nullptr);
}

void ChildStart::exec() {
  ::execve(argv_[0], argv_.data(), envp_.data());
  ::_exit(126);
}

ProgramRun runProgram(const ProgramCall& call) {
  ProgramRun run;
  int in[2], out[2], err[2];
  // Close-on-exec keeps the pipe ends themselves out of the new program; the copies dup2 makes on
  // 0, 1 and 2 stay open. A child still holding the write end of its own input would never read
  // end of file.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    return run;
  }
  // Built before the fork, so that the child has no memory to allocate.
  ChildStart start(call.args, call.setEnv, call.unsetEnv);
  const pid_t child = ::fork();
  if (child == 0) {
    if (call.closeInput) {
      ::close(0);
    } else {
      ::dup2(in[0], 0);
    }
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // Set in the child alone, so the test process keeps its own limit; the limit carries over the
    // exec.
    if (call.addressSpaceLimit != 0) {
      const rlimit limit{call.addressSpaceLimit, call.addressSpaceLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    start.exec();
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // The input is small: write it whole, then end it.
  std::size_t written = 0;
  ::signal(SIGPIPE, SIG_IGN);
  while (!call.closeInput && written < call.input.size()) {
    const ssize_t put = ::write(in[1], call.input.data() + written, call.input.size() - written);
    // With SIGPIPE ignored, a child that ended or closed its input early shows up here as a failed
    // write instead of ending the tests.
    if (put <= 0) break;
    written += static_cast<std::size_t>(put);
  }
  ::close(in[1]);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(call.timeoutSeconds);
  struct pollfd watch[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&run.output, &run.errors};
  while (watch[0].fd >= 0 || watch[1].fd >= 0) {
    // The 200 ms wait lets the deadline be checked even while the child writes nothing.
    if (::poll(watch, 2, 200) > 0) {
      for (int i = 0; i < 2; ++i) {
        if (watch[i].fd < 0 || watch[i].revents == 0) continue;
        const std::size_t before = into[i]->size();
        drain(watch[i].fd, *into[i]);
        // Ready but with nothing read means the stream has ended. poll passes over negative
        // descriptors, so -1 takes it out of the watch.
        if (into[i]->size() == before) {
          ::close(watch[i].fd);
          watch[i].fd = -1;
        }
      }
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      // Dropping both streams ends the loop, even if a grandchild still holds the pipes open.
      for (auto& w : watch) {
        if (w.fd >= 0) ::close(w.fd);
        w.fd = -1;
      }
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  // A child killed at the deadline is reported here as SIGKILL, with exitCode left at -1.
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

std::string binPath(const std::string& name) { return std::string(BIN_DIR) + "/" + name; }

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tools_test.XXXXXX").string();
  // mkdtemp fills in the X's in place. On failure path_ stays empty, and the destructor then
  // removes nothing.
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code form reports failure without throwing, as a destructor must not throw.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool fileExists(const std::string& path) {
  struct stat info {};
  // True for a folder as well as a file.
  return ::stat(path.c_str(), &info) == 0;
}

std::vector<unsigned char> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void writeAll(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tools_test
