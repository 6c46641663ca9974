#include "present/stdin_keys.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>

namespace present {

namespace {

// The terminal as it was, for a signal that ends the program while keys are read from it.
int gTerminalFd = -1;
struct termios gSavedTerminal {};
struct sigaction gOldInterrupt {}, gOldTerminate {}, gOldHangup {};

extern "C" void restoreTerminalAndDie(int signal) {
  if (gTerminalFd >= 0) ::tcsetattr(gTerminalFd, TCSANOW, &gSavedTerminal);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void catchEndingSignals(int fd, const struct termios& saved) {
  gTerminalFd = fd;
  gSavedTerminal = saved;
  struct sigaction action {};
  action.sa_handler = restoreTerminalAndDie;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &gOldInterrupt);
  ::sigaction(SIGTERM, &action, &gOldTerminate);
  ::sigaction(SIGHUP, &action, &gOldHangup);
}

void releaseEndingSignals() {
  ::sigaction(SIGINT, &gOldInterrupt, nullptr);
  ::sigaction(SIGTERM, &gOldTerminate, nullptr);
  ::sigaction(SIGHUP, &gOldHangup, nullptr);
  gTerminalFd = -1;
}

}  // namespace

InputKeyReader::InputKeyReader(int fd, std::function<void(PcKey)> pushKey,
                               std::function<void()> closeKeys)
    : fd_(fd), pushKey_(std::move(pushKey)), closeKeys_(std::move(closeKeys)) {
  // No input at all (the descriptor is closed): no keys will come. This is checked before the
  // stop pipe is made, which would otherwise take the free descriptor number.
  if (::fcntl(fd_, F_GETFD) < 0) {
    fd_ = -1;
    closeKeys_();
    return;
  }
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    stopPipe_[0] = stopPipe_[1] = -1;
  }
  if (::isatty(fd_) && ::tcgetattr(fd_, &savedTerminal_) == 0) {
    struct termios keys = savedTerminal_;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    catchEndingSignals(fd_, savedTerminal_);
    terminalChanged_ = ::tcsetattr(fd_, TCSANOW, &keys) == 0;
    if (!terminalChanged_) releaseEndingSignals();
  }
  thread_ = std::thread([this] { run(); });
}

InputKeyReader::~InputKeyReader() {
  if (stopPipe_[1] >= 0) {
    const char stop = 's';
    while (::write(stopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
    }
  }
  if (thread_.joinable()) thread_.join();
  if (terminalChanged_ && fd_ >= 0) {
    ::tcsetattr(fd_, TCSANOW, &savedTerminal_);
    releaseEndingSignals();
  }
  for (int end : stopPipe_) {
    if (end >= 0) ::close(end);
  }
}

void InputKeyReader::run() {
  for (;;) {
    struct pollfd watch[2] = {{fd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    const int ready = ::poll(watch, stopPipe_[0] >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watch[1].revents != 0 && stopPipe_[0] >= 0) return;  // stopped: the program has ended
    if (watch[0].revents == 0) continue;
    unsigned char byte = 0;
    const ssize_t got = ::read(fd_, &byte, 1);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    pushKey_(keyForCharacter(byte));
  }
  closeKeys_();
}

}  // namespace present
