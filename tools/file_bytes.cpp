/*
 * Resolves the path through its links, then lets stat choose the route: a directory is refused,
 * any other non-regular file is written straight into, and a regular or absent one is built under
 * a temporary name and renamed. Both routes share one write loop. The writing functions return an
 * empty string for success, and a later step never overwrites an earlier error.
 */
#include "tools/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tools {

namespace {

std::string systemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

constexpr int kMostLinkHops = 40;

// The file a path names once its symbolic links are followed; a link to nothing gives the
// path it points at, where the new file is made.
bool followLinks(const std::string& path, std::string& target, std::string& error) {
  target = path;
  for (int hop = 0; hop < kMostLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    // Some file systems report size 0 for a link, so 255 stands in. readlink adds no terminator,
    // hence the resize to its count below.
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t got = ::readlink(target.c_str(), link.data(), link.size());
    if (got < 0) {
      error = systemError("cannot follow the link", target);
      return false;
    }
    link.resize(static_cast<std::size_t>(got));
    const std::size_t slash = target.rfind('/');
    // A relative link counts from the directory holding it: /a/b/link containing ../c gives
    // /a/b/../c.
    target = link.starts_with('/') || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
  }
  // No call has failed here, so errno is set by hand for systemError to describe. The hop limit is
  // what ends a cycle of links.
  errno = ELOOP;
  error = systemError("cannot follow the link", path);
  return false;
}

std::string writeAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is retried from the same offset, and a short one continues after the
    // bytes taken. A return of 0 counts as failure, so the loop cannot spin.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return systemError("cannot write", path);
    done += static_cast<std::size_t>(put);
  }
  return {};
}

// A device or FIFO takes the bytes as they come: there is nothing to replace.
std::string writeStraight(const std::string& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return systemError("cannot open", path);
  std::string error = writeAll(fd, bytes, path);
  if (::close(fd) != 0 && error.empty()) error = systemError("cannot write", path);
  return error;
}

std::string replaceRegularFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  // The temporary file shares the target's directory because rename cannot cross file systems.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return systemError("cannot create a file beside", path);
  std::string error = writeAll(fd, bytes, path);
  // mkstemp makes the file 0600; give it the usual permissions under the user's umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With umask 022 the mode becomes 0644. The fsync comes before the rename, so the name never
  // moves to data whose flush failed.
  if (error.empty() && (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0)) {
    error = systemError("cannot write", path);
  }
  if (::close(fd) != 0 && error.empty()) error = systemError("cannot write", path);
  if (error.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = systemError("cannot replace", path);
  }
  if (!error.empty()) ::unlink(temporary.c_str());
  return error;
}

}  // namespace

std::string writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string target, error;
  if (!followLinks(path, target, error)) return error;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return "cannot write " + path + ": it is a directory";
    return writeStraight(target, bytes);
  }
  return replaceRegularFile(target, bytes);
}

}  // namespace tools
