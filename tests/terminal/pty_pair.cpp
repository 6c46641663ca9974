/*
 * Opens a pseudo-terminal of a given size and collects from the master side what is written to the
 * slave. Both readers poll before they read, so a silent program cannot block a test. Bytes
 * returned by one call are gone for the next.
 */
#include "tests/terminal/pty_pair.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <cstring>

namespace terminal_test {

PtyPair::PtyPair(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // On failure both descriptors are -1: ok() is false and the destructor closes nothing.
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) master_ = slave_ = -1;
}

PtyPair::~PtyPair() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void PtyPair::resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

termios PtyPair::modes() const {
  termios t{};
  ::tcgetattr(slave_, &t);
  return t;
}

std::string PtyPair::readUntil(const std::function<bool(const std::string&)>& done,
                               std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string got;
  while (!done(got)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{master_, POLLIN, 0};
    // A time-out or an interrupted poll goes back to the top, where the deadline decides.
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string PtyPair::drain(std::chrono::milliseconds quiet) {
  std::string got;
  for (;;) {
    pollfd fd{master_, POLLIN, 0};
    // The wait starts anew after each chunk.
    if (::poll(&fd, 1, static_cast<int>(quiet.count())) <= 0) return got;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return got;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

// Compares field by field, since whole structs may differ in padding; line speeds are left out.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace terminal_test
