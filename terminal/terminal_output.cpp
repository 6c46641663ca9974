#include "terminal/terminal_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace terminal {

bool writeAll(int fd, const char* bytes, std::size_t length) noexcept {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd waitFor{fd, POLLOUT, 0};
        ::poll(&waitFor, 1, -1);
        continue;
      }
      return false;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

void FdOutput::write(std::string_view bytes) {
  // A terminal that is gone takes nothing; the hang-up ends the program through its keys.
  (void)writeAll(fd_, bytes.data(), bytes.size());
}

}  // namespace terminal
