/*
 * Turns keyboard bytes into keys through the decoder, sleeping in poll() when asked to wait.
 * Polling and waiting share readInput followed by resolveIfDue, so a sequence left unfinished by
 * one read is settled once its deadline passes. Keys already decoded are handed out before the end
 * of input is thrown as KeysExhausted.
 */
#include "readout/terminal/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace terminal {

TerminalKeys::TerminalKeys(int inFd, int wakeFd, std::function<void()> onWake,
                           std::chrono::milliseconds escapeWait)
    : inFd_(inFd), wakeFd_(wakeFd), onWake_(std::move(onWake)), escapeWait_(escapeWait) {}

void TerminalKeys::readInput(int timeoutMs) {
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  const nfds_t count = wakeFd_ >= 0 ? 2 : 1;
  const int ready = ::poll(fds, count, timeoutMs);
  if (ready < 0) {
    if (errno == EINTR) return;
    throw std::system_error(errno, std::generic_category(), "poll");
  }
  if (ready == 0) return;
  if (count == 2 && (fds[1].revents & POLLIN) != 0) {
    if (onWake_) {
      onWake_();
      // The redraw may have waited and thrown typed keys away: ask again, so as not to read
      // from a keyboard that has nothing left.
      fds[0].revents = 0;
      if (::poll(fds, 1, 0) < 0) return;
    } else {
      char drain[64];
      // Ends only when read returns 0 or fails, so wakeFd_ has to be non-blocking here.
      while (::read(wakeFd_, drain, sizeof drain) > 0) {
      }
    }
  }
  // Hang-ups and errors go on to read() too: its result sets ended_, without which blockUntilKey
  // would loop forever.
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return;
  unsigned char bytes[256];
  const ssize_t got = ::read(inFd_, bytes, sizeof bytes);
  if (got < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    ended_ = true;  // EIO after a hang-up, or a descriptor gone
  } else if (got == 0) {
    ended_ = true;
  } else {
    for (ssize_t i = 0; i < got; ++i) decoder_.feed(bytes[i]);
    // Each read that leaves a sequence open restarts the full wait.
    if (decoder_.pending()) {
      sequenceDeadline_ = std::chrono::steady_clock::now() + escapeWait_;
    } else {
      sequenceDeadline_.reset();
    }
  }
  // No further byte can complete the sequence, so a lone Escape becomes a key now, ahead of
  // KeysExhausted.
  if (ended_ && decoder_.pending()) {
    decoder_.timeOut();
    sequenceDeadline_.reset();
  }
}

void TerminalKeys::resolveIfDue() {
  if (!sequenceDeadline_ || std::chrono::steady_clock::now() < *sequenceDeadline_) return;
  decoder_.timeOut();
  sequenceDeadline_.reset();
}

int TerminalKeys::waitLimitMs() const {
  if (!sequenceDeadline_) return -1;
  const auto left = *sequenceDeadline_ - std::chrono::steady_clock::now();
  if (left <= std::chrono::nanoseconds::zero()) return 0;
  // Rounded up: 0.4 ms left gives 1, where 0 would make blockUntilKey spin until the deadline.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

std::string TerminalKeys::pollKey() {
  if (!decoder_.hasKey() && !ended_) {
    readInput(0);
    resolveIfDue();
  }
  if (decoder_.hasKey()) return decoder_.takeKey();
  if (ended_) throw readout::KeysExhausted{};
  return {};
}

void TerminalKeys::blockUntilKey() {
  while (!decoder_.hasKey()) {
    if (ended_) throw readout::KeysExhausted{};
    readInput(waitLimitMs());
    resolveIfDue();
  }
}

std::string TerminalKeys::waitKey() {
  blockUntilKey();
  return decoder_.takeKey();
}

void TerminalKeys::awaitKey() { blockUntilKey(); }

}  // namespace terminal
