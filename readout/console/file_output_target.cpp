#include "readout/console/file_output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "readout/console/dos_names.h"
#include "readout/console/errors.h"
#include "readout/console/file_errors.h"
#include "readout/console/file_lookup.h"

namespace readout {
namespace {

int outputError(int errnoValue) { return fileErrorFor(errnoValue, FileAction::OpenForOutput); }

std::string tempNameCandidate(unsigned attempt) {
  static std::atomic<std::uint64_t> counter{0};
  const auto now =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t mix = now ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^
                      ((counter.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull) ^ attempt;
  mix ^= mix >> 29;
  char text[32];
  std::snprintf(text, sizeof text, ".readout-%08x.tmp", static_cast<unsigned>(mix & 0xFFFFFFFFu));
  return text;
}

// The real file behind a symbolic link, so that writing through a link replaces what it points
// at and keeps the link.
std::string followLinks(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
  bool replacing = false;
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
      replacing = true;
    }
  } else if (!splitName(name).entry.empty() && !folderExists(name)) {
    out.error = kPathNotFound;
    return out;
  }
  const std::string folder = splitName(out.target).folder;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    out.temp = folder + tempNameCandidate(attempt);
    out.fd = ::open(out.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (out.fd >= 0 || errno != EEXIST) break;
  }
  if (out.fd < 0) {
    out.error = outputError(errno);
    out.temp.clear();
    return out;
  }
  if (replacing) {
    // The new file keeps the old one's permissions and, where allowed, its owner.
    if (::fchown(out.fd, st.st_uid, st.st_gid) != 0) {
      // Not allowed to give it away: it stays ours.
    }
    ::fchmod(out.fd, st.st_mode & 07777);
  }
  return out;
}

int commitOutput(const OutputTarget& out) {
  if (out.temp.empty()) return kNoError;
  if (::rename(out.temp.c_str(), out.target.c_str()) != 0) {
    const int error = outputError(errno);
    discardOutput(out);
    return error;
  }
  syncFolder(splitName(out.target).folderToScan());
  return kNoError;
}

void discardOutput(const OutputTarget& out) {
  if (!out.temp.empty()) ::unlink(out.temp.c_str());
}

}  // namespace readout
