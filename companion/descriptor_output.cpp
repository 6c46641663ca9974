/*
 * Gathers output in a fixed buffer and passes it to a file descriptor with write, remembering the
 * errno of the first failure. Overflow, large writes, flushes and the destructor all empty the
 * buffer through drain, which calls writeAll, so bytes leave in the order they came. Once error_
 * is set, writeAll refuses further work and the stream functions report failure. A separate
 * function fills closed standard descriptors, which has to happen before the program opens other
 * files.
 */
#include "companion/descriptor_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace companion {

DescriptorOutput::DescriptorOutput(int fd) : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// A failure in this last drain can no longer be read from the object, so a caller that needs the
// outcome flushes first and then asks error().
DescriptorOutput::~DescriptorOutput() { drain(); }

bool DescriptorOutput::writeAll(const char* bytes, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t wrote = ::write(fd_, bytes, size);
    if (wrote < 0) {
      // An interrupted call wrote nothing and is tried again; any other errno is kept and ends the
      // loop through its condition.
      if (errno != EINTR) error_ = errno;
      continue;
    }
    // write may take less than it was given: of 100 bytes with 60 taken, the next turn offers the
    // remaining 40.
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return error_ == 0;
}

bool DescriptorOutput::drain() {
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  // Resetting the pointers leaves the bytes in place for writeAll but empties the buffer even if
  // the write fails, so the same bytes are not offered again later.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return writeAll(buffer_.data(), pending);
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // An end-of-file argument asks for room without a character to store; not_eof turns it into a
  // value that means success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorOutput::xsputn(const char* s, std::streamsize n) {
  const auto size = static_cast<std::size_t>(n);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  // What is already buffered has to go out before the new bytes, or a large write would overtake
  // it.
  if (!drain()) return 0;
  if (size <= buffer_.size()) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  return writeAll(s, size) ? n : 0;  // larger than the buffer: straight through
}

int DescriptorOutput::sync() { return drain() ? 0 : -1; }

void fillClosedStandardDescriptors() {
  struct Slot {
    int fd;
    int wrongWay;
  };
  // Ascending order matters: open returns the lowest free number, so with 0 and 2 both closed,
  // starting at 2 would land on 0 and be given back, leaving 2 closed.
  for (const Slot slot : {Slot{.fd = STDIN_FILENO, .wrongWay = O_WRONLY},
                          Slot{.fd = STDOUT_FILENO, .wrongWay = O_RDONLY},
                          Slot{.fd = STDERR_FILENO, .wrongWay = O_RDONLY}}) {
    if (::fcntl(slot.fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", slot.wrongWay);
    // The lowest free number is the closed slot itself; anything else is given back.
    if (opened >= 0 && opened != slot.fd) ::close(opened);
  }
}

}  // namespace companion
