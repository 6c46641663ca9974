// Running a child program through the command processor with the terminal handed over to it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "readout/console/child_command.h"
#include "readout/console/command_not_found.h"
#include "readout/console/console.h"
#include "readout/console/errors.h"
#include "readout/console/file_lookup.h"
#include "readout/console/files.h"

extern char** environ;

namespace readout {
namespace {

// Our environment with PATH replaced, when the command asks for another one.
std::vector<std::string> childEnvironment(const ChildCommand& command) {
  std::vector<std::string> env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    // The inherited entry is left out so that the child finds one PATH only, the one added below.
    if (command.path && std::strncmp(*entry, "PATH=", 5) == 0) continue;
    env.emplace_back(*entry);
  }
  if (command.path) env.push_back("PATH=" + *command.path);
  return env;
}

// The pointers lead into the caller's strings, which must stay alive and unchanged while the array
// is used. The closing null is how posix_spawn finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// While the child has the terminal, interrupt and quit keys are for it alone; the child starts
// with their default actions.
class InterruptsToChild {
 public:
  InterruptsToChild() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &savedInt_);
    ::sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  ~InterruptsToChild() {
    ::sigaction(SIGINT, &savedInt_, nullptr);
    ::sigaction(SIGQUIT, &savedQuit_, nullptr);
  }
  // A copy would put the saved actions back a second time, possibly while the child still runs.
  InterruptsToChild(const InterruptsToChild&) = delete;
  InterruptsToChild& operator=(const InterruptsToChild&) = delete;

 private:
  struct sigaction savedInt_ {};
  struct sigaction savedQuit_ {};
};

int spawnAndWait(const ChildCommand& command) {
  // posix_spawn wants pointers to writable characters, which the const command cannot give.
  std::vector<std::string> arguments = command.arguments;
  std::vector<std::string> env = childEnvironment(command);
  std::vector<char*> argv = pointersTo(arguments);
  std::vector<char*> envp = pointersTo(env);

  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return kOutOfMemory;
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored in a newly started program, so without this the child would
  // inherit the SIG_IGN set just before the spawn.
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  // In force before the child exists and until it has been waited for, so an interrupt key in
  // between does not end this program.
  InterruptsToChild interrupts;
  pid_t child = 0;
  const int failed =
      posix_spawn(&child, command.program.c_str(), nullptr, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns its error number instead of setting errno.
  if (failed != 0)
    return (failed == ENOMEM || failed == EAGAIN) ? kOutOfMemory : kIllegalFunctionCall;
  int status = 0;
  // A signal can break off the wait while the child still runs; going on then would take the
  // terminal back too early.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return kNoError;  // the child's own result is not ours to judge
}

}  // namespace

int FileServices::runChild(std::string_view commandLine, Console& console) {
  const ChildCommand command =
      childCommandFor(commandLine, std::getenv("COMSPEC"), std::getenv("PATH"),
                      currentFolder().value_or("."));
  // Answered before the display is suspended, because the message belongs on our own screen.
  if (command.notFound) return reportCommandNotFound(console);
  console.flush();
  console.display().suspend();
  // A failed start comes back as an error code, so the display is resumed in that case too.
  const int error = spawnAndWait(command);
  console.display().resume();
  return error;
}

}  // namespace readout
