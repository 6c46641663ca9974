/*
 * Writes a whole buffer through a Replacement, and tells whether two paths reach the same file.
 * The order is begin, write, sync, then commit or discard, and close last, since the commit may
 * need the open descriptor to give an unnamed file its name.
 */
#include "file_replace/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_replace/replacement.h"

namespace file_replace {
namespace {

std::string systemError(const std::string& what, const std::string& path, int errnoValue) {
  return what + " " + path + ": " + std::strerror(errnoValue);
}

// 0, or the errno value of the write that failed.
int writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is simply tried again from the same offset.
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    // Zero bytes taken would otherwise repeat this loop for ever.
    if (put == 0) return EIO;
    // A write may be partial: if 4 of 10 bytes are taken, the next call offers the remaining 6.
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

// A device or FIFO cannot be synced: that is no failure.
bool syncFailed(int fd) {
  return ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP;
}

}  // namespace

std::string writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string_view tempPrefix) {
  const Replacement r = beginReplacement(path, tempPrefix);
  if (r.error != 0) return systemError("cannot write", path, r.error);
  int error = writeAll(r.fd, bytes);
  if (error == 0 && syncFailed(r.fd)) error = errno;
  std::string message;
  if (error != 0) {
    message = systemError("cannot write", path, error);
    discardReplacement(r);
  } else if (const int committed = commitReplacement(r, tempPrefix); committed != 0) {
    message = systemError("cannot replace", path, committed);
  }
  // A close error is reported only if nothing failed earlier, so the first cause is kept.
  if (::close(r.fd) != 0 && message.empty()) message = systemError("cannot write", path, errno);
  return message;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  // A path that cannot be examined matches nothing, not even itself.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace file_replace
