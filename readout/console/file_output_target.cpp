#include "readout/console/file_output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "readout/console/dos_names.h"
#include "readout/console/errors.h"
#include "readout/console/file_errors.h"
#include "readout/console/file_lookup.h"
#include "readout/console/folder_sync.h"
#include "readout/console/temp_names.h"

namespace readout {
namespace {

int outputError(int errnoValue) { return fileErrorFor(errnoValue, FileAction::OpenForOutput); }

OutputTarget failedOutput(int errnoValue) {
  OutputTarget out;
  out.error = outputError(errnoValue);
  return out;
}

// Where the open descriptors of this process can be named.
constexpr char kOwnDescriptors[] = "/proc/self/fd";

// The real file behind a symbolic link, so that writing through a link replaces what it points
// at and keeps the link.
std::string followLinks(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

// Opens a temporary file beside the target under a fresh hidden name.
int openNamedTemp(const std::string& folder, std::string& temp) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temp = folder + temporaryName(attempt);
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0) temp.clear();
      return fd;
    }
  }
  temp.clear();
  return -1;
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

// Gives the unnamed file open on `fd` the name `path`, which must not exist.
int linkUnnamed(int fd, const std::string& path) {
  char own[64];
  std::snprintf(own, sizeof own, "%s/%d", kOwnDescriptors, fd);
  return ::linkat(AT_FDCWD, own, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

// Links the unnamed file in under the target's name, replacing the file there in one step (by way
// of a hidden name that exists only between the link and the rename).
int commitUnnamed(const OutputTarget& out) {
  if (!out.replacing) {
    if (linkUnnamed(out.fd, out.target) == 0) return kNoError;
    if (errno != EEXIST) return outputError(errno);
    // Made by someone else meanwhile: replaced like any existing file.
  }
  const std::string folder = splitName(out.target).folder;
  std::string temp;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temp = folder + temporaryName(attempt);
    if (linkUnnamed(out.fd, temp) == 0) break;
    if (errno != EEXIST) return outputError(errno);
    temp.clear();
  }
  if (temp.empty()) return outputError(EEXIST);
  if (::rename(temp.c_str(), out.target.c_str()) != 0) {
    const int error = outputError(errno);
    ::unlink(temp.c_str());
    return error;
  }
  return kNoError;
}

}  // namespace

OutputTarget prepareOutput(std::string_view name) {
  OutputTarget out;
  if (refusedForNewFile(splitName(name).entry)) {
    out.error = kBadFileName;
    return out;
  }
  const LocatedName located = locateName(name);
  if (located.error != 0) {
    out.error = located.error;
    return out;
  }
  out.target = located.path;
  struct stat st {};
  if (located.exists) {
    struct stat link {};
    if (::lstat(out.target.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
      out.target = followLinks(out.target);
    if (::stat(out.target.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        out.error = kPathFileAccessError;
        return out;
      }
      if (::faccessat(AT_FDCWD, out.target.c_str(), W_OK, AT_EACCESS) != 0) {
        out.error = outputError(errno);
        return out;
      }
      if (!S_ISREG(st.st_mode)) {
        // A device or a pipe: nothing to replace, the text goes straight to it.
        out.fd = ::open(out.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (out.fd < 0) out.error = outputError(errno);
        return out;
      }
      out.replacing = true;
    }
  } else if (!splitName(name).entry.empty() && !folderExists(name)) {
    out.error = kPathNotFound;
    return out;
  }
  const std::string folder = splitName(out.target).folder;
  out.way = OutputWay::Unnamed;
  out.fd = openUnnamed(splitName(out.target).folderToScan());
  if (out.fd < 0 && unnamedUnsupported(errno)) {
    out.way = OutputWay::Named;
    removeStaleTemporaries(folder);  // left by a writer of ours that was killed
    out.fd = openNamedTemp(folder, out.temp);
  }
  if (out.fd < 0 && out.replacing && folderRefusesNewFiles(errno)) {
    // No new file may be made here, but the file itself may be written: in place, as DOS does.
    out.way = OutputWay::Straight;
    out.fd = ::open(out.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    return out.fd < 0 ? failedOutput(errno) : out;
  }
  if (out.fd < 0) return failedOutput(errno);
  if (out.replacing) {
    // The new file keeps the old one's permissions and, where allowed, its owner.
    if (::fchown(out.fd, st.st_uid, st.st_gid) != 0) {
      // Not allowed to give it away: it stays ours.
    }
    ::fchmod(out.fd, st.st_mode & 07777);
  }
  return out;
}

int commitOutput(const OutputTarget& out) {
  int error = kNoError;
  switch (out.way) {
    case OutputWay::Straight:
      return kNoError;
    case OutputWay::Unnamed:
      error = commitUnnamed(out);
      break;
    case OutputWay::Named:
      if (::rename(out.temp.c_str(), out.target.c_str()) != 0) {
        error = outputError(errno);
        discardOutput(out);
      }
      break;
  }
  if (error == kNoError) {
    if (const int refused = syncFolder(splitName(out.target).folderToScan()); refused != 0)
      error = outputError(refused);
  }
  return error;
}

void discardOutput(const OutputTarget& out) {
  if (out.way == OutputWay::Named && !out.temp.empty()) ::unlink(out.temp.c_str());
}

}  // namespace readout
