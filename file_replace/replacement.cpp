#include "file_replace/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "file_replace/commit_seam.h"
#include "file_replace/temporary_names.h"

namespace file_replace {
namespace {

void (*betweenLinkAndRename)() = nullptr;

// Where the open descriptors of this process can be named.
constexpr char kOwnDescriptors[] = "/proc/self/fd";
constexpr int kMostLinkHops = 40;
constexpr unsigned kNameAttempts = 100;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

Replacement failed(int errnoValue) {
  Replacement r;
  r.error = errnoValue;
  return r;
}

// The folder part of a path, up to and including its last '/' ("" when there is none).
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string folderToOpen(const std::string& path) {
  const std::string folder = folderOf(path);
  return folder.empty() ? std::string(".") : folder;
}

// The file a path names once its symbolic links are followed; a link to nothing gives the path it
// points at, where the new file is made. 0, or the errno value.
int followLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < kMostLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t got = ::readlink(target.c_str(), link.data(), link.size());
    if (got < 0) return errno;
    link.resize(static_cast<std::size_t>(got));
    target = link.starts_with('/') ? link : folderOf(target) + link;
  }
  return ELOOP;
}

// Whether the user may write the existing file: the system's own check, as the shell's `>` makes
// it, and for root, whom that check never stops, the file's mode: one that gives no one write
// permission is not written. 0, or the errno value.
int writePermission(const std::string& path, const struct stat& info) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  if (::geteuid() == 0 && (info.st_mode & kAnyWrite) == 0) return EACCES;
  return 0;
}

// An unnamed file in `folder`; -1 with errno set when it cannot be made. Only where its
// descriptor can be linked to a name later (through /proc).
int openUnnamed(const std::string& folder) {
  if (::access(kOwnDescriptors, X_OK) != 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
}

// The file system cannot make unnamed files (or not here): a named temporary file does instead.
bool unnamedUnsupported(int errnoValue) {
  return errnoValue == EOPNOTSUPP || errnoValue == EISDIR || errnoValue == EINVAL;
}

// The folder takes no new entry from us; a file that is there may still be writable.
bool folderRefusesNewFiles(int errnoValue) { return errnoValue == EACCES || errnoValue == EPERM; }

// Opens a temporary file beside the target under a fresh hidden name.
int openNamedTemp(const std::string& folder, std::string_view prefix, std::string& temp) {
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    temp = folder + temporaryName(prefix, attempt);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0) temp.clear();
      return fd;
    }
  }
  temp.clear();
  errno = EEXIST;
  return -1;
}

// Gives the unnamed file open on `fd` the name `path`, which must not exist.
int linkUnnamed(int fd, const std::string& path) {
  char own[64];
  std::snprintf(own, sizeof own, "%s/%d", kOwnDescriptors, fd);
  return ::linkat(AT_FDCWD, own, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

// Links the unnamed file in under the target's name, replacing the file there in one step (by way
// of a hidden name that exists only between the link and the rename).
int commitUnnamed(const Replacement& r, std::string_view prefix) {
  if (!r.replacing) {
    if (linkUnnamed(r.fd, r.target) == 0) return 0;
    if (errno != EEXIST) return errno;
    // Made by someone else meanwhile: replaced like any existing file.
  }
  const std::string folder = folderOf(r.target);
  std::string temp;
  for (unsigned attempt = 0; attempt < kNameAttempts && temp.empty(); ++attempt) {
    temp = folder + temporaryName(prefix, attempt);
    if (linkUnnamed(r.fd, temp) == 0) break;
    if (errno != EEXIST) return errno;
    temp.clear();
  }
  if (temp.empty()) return EEXIST;
  if (betweenLinkAndRename != nullptr) betweenLinkAndRename();
  if (::rename(temp.c_str(), r.target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return error;
  }
  return 0;
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Opens what `path` names for writing into it as it is, after the same permission check.
Replacement writeStraight(const std::string& path, const struct stat& info) {
  if (const int error = writePermission(path, info); error != 0) return failed(error);
  Replacement r;
  r.target = path;
  r.fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  return r.fd < 0 ? failed(errno) : r;
}

bool sameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

void setBetweenLinkAndRename(void (*hook)()) { betweenLinkAndRename = hook; }

Replacement beginReplacement(const std::string& path, std::string_view tempPrefix) {
  // What the path itself names comes first: the kernel follows every kind of link, the
  // descriptors of /proc/self/fd and /dev/fd (whose text, "pipe:[N]", names nothing) included.
  struct stat named {};
  const bool exists = ::stat(path.c_str(), &named) == 0;
  if (exists && S_ISDIR(named.st_mode)) return failed(EISDIR);
  // A device, a FIFO or a pipe: nothing to replace, the bytes go straight to it.
  if (exists && !S_ISREG(named.st_mode)) return writeStraight(path, named);
  Replacement r;
  if (const int error = followLinks(path, r.target); error != 0) return failed(error);
  struct stat info {};
  const bool found = ::stat(r.target.c_str(), &info) == 0;
  if (exists && !(found && sameInode(info, named))) {
    // A regular file whose links give no name of it (an open descriptor of a removed file, say):
    // only the file itself can be written.
    r = writeStraight(path, named);
    if (r.fd >= 0 && ::ftruncate(r.fd, 0) != 0) {
      const int error = errno;
      ::close(r.fd);
      return failed(error);
    }
    return r;
  }
  if (found) {
    if (const int error = writePermission(r.target, info); error != 0) return failed(error);
    r.replacing = true;
  }
  const std::string folder = folderOf(r.target);
  // Hidden files left by a writer of ours that was killed: a named temporary file, or an unnamed
  // one linked under a hidden name but never renamed.
  removeStaleTemporaries(folder, tempPrefix);
  r.way = Way::Unnamed;
  r.fd = openUnnamed(folderToOpen(r.target));
  if (r.fd < 0 && unnamedUnsupported(errno)) {
    r.way = Way::Named;
    r.fd = openNamedTemp(folder, tempPrefix, r.temp);
  }
  if (r.fd < 0 && r.replacing && folderRefusesNewFiles(errno)) {
    // No new file may be made here, but the file itself may be written: in place.
    r.way = Way::Straight;
    r.fd = ::open(r.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    return r.fd < 0 ? failed(errno) : r;
  }
  if (r.fd < 0) return failed(errno);
  if (r.replacing) {
    // The new file keeps the old one's permissions and, where allowed, its owner and group.
    if (::fchown(r.fd, info.st_uid, info.st_gid) != 0 &&
        ::fchown(r.fd, static_cast<uid_t>(-1), info.st_gid) != 0) {
      // Not allowed to give it away, nor to give it the group (one we are not in): it stays ours.
    }
    if (::fchmod(r.fd, info.st_mode & 07777) != 0) {
      // A file system without permissions of its own: it gives the file its own.
    }
  }
  return r;
}

int replacementRefusal(const std::string& path) {
  struct stat named {};
  const bool exists = ::stat(path.c_str(), &named) == 0;
  if (exists && S_ISDIR(named.st_mode)) return EISDIR;
  if (exists && !S_ISREG(named.st_mode)) return writePermission(path, named);
  std::string target;
  if (const int error = followLinks(path, target); error != 0) return error;
  struct stat info {};
  const bool found = ::stat(target.c_str(), &info) == 0;
  if (exists && !(found && sameInode(info, named))) return writePermission(path, named);
  const int fileRefusal = found ? writePermission(target, info) : 0;
  if (fileRefusal != 0) return fileRefusal;
  const std::string folder = folderToOpen(target);
  struct stat place {};
  if (::stat(folder.c_str(), &place) != 0) return errno;
  if (!S_ISDIR(place.st_mode)) return ENOTDIR;
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return 0;
  const int folderRefusal = errno;
  // A folder that takes no new file, holding a file we may write: written in place.
  return found && folderRefusesNewFiles(folderRefusal) ? 0 : folderRefusal;
}

int commitReplacement(const Replacement& r, std::string_view tempPrefix) {
  int error = 0;
  switch (r.way) {
    case Way::Straight:
      return 0;
    case Way::Unnamed:
      error = commitUnnamed(r, tempPrefix);
      break;
    case Way::Named:
      if (::rename(r.temp.c_str(), r.target.c_str()) != 0) {
        error = errno;
        discardReplacement(r);
      }
      break;
  }
  if (error == 0) syncFolder(folderToOpen(r.target));
  return error;
}

void discardReplacement(const Replacement& r) {
  if (r.way == Way::Named && !r.temp.empty()) ::unlink(r.temp.c_str());
}

}  // namespace file_replace
