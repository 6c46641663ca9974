#include "present/stdin_keys.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace present {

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
  if (::isatty(fd_)) {
    try {
      terminal_.emplace(fd_, fd_, terminal::TerminalUse::Keys);
    } catch (const std::exception&) {
      // Taken already, or no longer a terminal: the keys are read as they come.
    }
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
  terminal_.reset();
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
