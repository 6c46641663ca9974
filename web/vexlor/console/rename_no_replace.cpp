// Renaming on the page. Its file system has no renameat2 and no hard links; but the name found
// free stays free until the rename: besides the program only the page's file panel changes the
// folder, on the same thread, and the program gives the page no turn between the two.
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "readout/console/errors.h"
#include "readout/console/file_errors.h"
#include "readout/console/rename_no_replace.h"

namespace readout {

int renameNoReplace(const std::string& from, const std::string& to) {
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return kFileAlreadyExists;
  if (std::rename(from.c_str(), to.c_str()) != 0) return fileErrorFor(errno, FileAction::Rename);
  return kNoError;
}

}  // namespace readout
