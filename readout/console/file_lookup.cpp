/*
 * Resolves a typed name to a path in two tries: the exact name first, then a scan of its folder
 * ignoring case. The scan runs only after ENOENT, so an exact match wins over its case variants.
 * Callers pass the result to notFoundError, which picks the error number to show.
 */
#include "readout/console/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <vector>

#include "readout/console/dos_names.h"
#include "readout/console/errors.h"
#include "readout/console/file_errors.h"
#include "readout/console/name_charset.h"

namespace readout {
namespace {

// The entry of `folder` whose name, as the console shows it, is `entry` ignoring case; the first
// in byte order when several are; nothing when none is. `error` receives the error number when
// the folder cannot be read.
std::optional<std::string> findIgnoringCase(const std::string& folder, std::string_view entry,
                                            int& error) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    error = (errno == ENOENT || errno == ENOTDIR) ? kPathNotFound
                                                  : fileErrorFor(errno, FileAction::OpenForInput);
    return std::nullopt;
  }
  std::optional<std::string> best;
  while (const dirent* d = ::readdir(dir)) {
    const std::string_view name(d->d_name);
    // The scan goes on after a match because readdir has no fixed order; keeping the smallest name
    // makes the choice repeatable. Of "Readme" and "README", the second wins, as 'E' sorts before
    // 'e'.
    if (sameIgnoringCase(nameForConsole(name), entry) && (!best || name < *best))
      best = std::string(name);
  }
  ::closedir(dir);
  return best;
}

}  // namespace

LocatedName locateName(std::string_view name) {
  LocatedName result;
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    result.error = kBadFileName;
    return result;
  }
  result.path = nameForFileSystem(name);
  struct stat st {};
  // lstat does not follow links, so a link whose target is gone still counts as an existing entry.
  if (::lstat(result.path.c_str(), &st) == 0) {
    result.exists = true;
    return result;
  }
  if (errno != ENOENT) {
    result.error = fileErrorFor(errno, FileAction::OpenForInput);
    return result;
  }
  const NameParts parts = splitName(result.path);
  if (parts.entry.empty()) return result;  // "folder/": nothing to look for in another case
  int error = 0;
  // The folder is in the file system's character set, but the entry is cut from the typed name
  // because the scan compares names as the console shows them.
  const std::optional<std::string> found =
      findIgnoringCase(parts.folderToScan(), splitName(name).entry, error);
  if (error != 0) {
    result.error = error;
    return result;
  }
  if (found) {
    result.exists = true;
    result.path = parts.folder + *found;
  }
  return result;
}

bool folderExists(std::string_view name) {
  const NameParts parts = splitName(nameForFileSystem(name));
  struct stat st {};
  return ::stat(parts.folderToScan().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int notFoundError(const LocatedName& located, std::string_view name) {
  if (located.error != 0) return located.error;
  if (located.exists) return kNoError;
  // With an entry typed, a missing folder has already failed the scan; this test also settles
  // names ending in '/', which are not scanned.
  return folderExists(name) ? kFileNotFound : kPathNotFound;
}

std::optional<std::string> currentFolder() {
  std::vector<char> buffer(PATH_MAX);
  // ERANGE means the path did not fit, so the buffer doubles until it does.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

}  // namespace readout
