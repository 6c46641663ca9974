// Deleting and renaming files by the names the user typed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "readout/console/dos_names.h"
#include "readout/console/errors.h"
#include "readout/console/file_errors.h"
#include "readout/console/file_lookup.h"
#include "readout/console/files.h"
#include "readout/console/folder_sync.h"
#include "readout/console/name_charset.h"
#include "readout/console/rename_no_replace.h"

namespace readout {
namespace {

// A regular file, or a link to one (the link goes, not what it points at).
bool isDeletableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// A file whose permissions do not let us write it, or whose mode gives no one write permission
// (which root would pass over): a read-only file to a DOS user, not erased or renamed, as it is
// not written either.
bool readOnlyFile(const std::string& path) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) return true;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & kAnyWrite) == 0;
}

// A write-protected file (a read-only one, or one on a store that takes no change) is not deleted.
int deleteOne(const std::string& path) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    return kPathFileAccessError;
  }
  if (readOnlyFile(path)) return kPathFileAccessError;
  if (::unlink(path.c_str()) != 0) return fileErrorFor(errno, FileAction::Delete);
  return kNoError;
}

int deleteMatching(const NameParts& parts) {
  const std::string folder = nameForFileSystem(parts.folder);
  DIR* dir = ::opendir(nameForFileSystem(parts.folderToScan()).c_str());
  if (dir == nullptr) {
    return (errno == ENOENT || errno == ENOTDIR) ? kPathNotFound
                                                 : fileErrorFor(errno, FileAction::Delete);
  }
  std::vector<std::string> victims;
  while (const dirent* d = ::readdir(dir)) {
    if (matchesShortPattern(parts.entry, nameForConsole(d->d_name)))
      victims.push_back(folder + d->d_name);
  }
  ::closedir(dir);
  std::sort(victims.begin(), victims.end());
  int firstError = 0;
  bool deletedAny = false;
  for (const std::string& path : victims) {
    if (!isDeletableFile(path)) continue;
    const int error = deleteOne(path);
    if (error == kFileNotFound) continue;  // gone meanwhile
    if (error == 0) {
      deletedAny = true;
    } else if (firstError == 0) {
      firstError = error;
    }
  }
  if (firstError != 0) return firstError;
  return deletedAny ? kNoError : kFileNotFound;
}

bool sameEntry(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// A change made is synced; a store that refuses it has it taken back.
int synced(int error, std::string_view name, FileAction action) {
  if (error != kNoError) return error;
  const int refused = syncFolder(nameForFileSystem(splitName(name).folderToScan()));
  return refused == 0 ? kNoError : fileErrorFor(refused, action);
}

int deleteNamed(std::string_view name) {
  const NameParts parts = splitName(name);
  if (hasWildcards(parts.entry)) return deleteMatching(parts);
  const LocatedName located = locateName(name);
  if (const int error = notFoundError(located, name); error != 0) return error;
  if (!isDeletableFile(located.path)) return kFileNotFound;
  return deleteOne(located.path);
}

}  // namespace

int FileServices::deleteFiles(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return kBadFileName;
  return synced(deleteNamed(name), name, FileAction::Delete);
}

int FileServices::renameFile(std::string_view oldName, std::string_view newName) {
  const LocatedName from = locateName(oldName);
  if (const int error = notFoundError(from, oldName); error != 0) return error;
  if (refusedForNewFile(splitName(newName).entry)) return kBadFileName;
  const LocatedName to = locateName(newName);
  if (to.error != 0) return to.error;
  const std::string newPath = nameForFileSystem(newName);
  if (readOnlyFile(from.path)) return kPathFileAccessError;
  if (to.exists) {
    // Only a change of letter case of the same file may use a name that exists in another case.
    const bool onlyCaseChanges = to.path != newPath && sameEntry(from.path, to.path);
    if (!onlyCaseChanges) return kFileAlreadyExists;
  } else if (!folderExists(newName)) {
    return kPathNotFound;
  }
  return synced(renameNoReplace(from.path, newPath), newName, FileAction::Rename);
}

}  // namespace readout
