#include "readout/console/rename_no_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "readout/console/errors.h"
#include "readout/console/file_errors.h"

namespace readout {

// Even an entry that appears meanwhile is not replaced.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    return fileErrorFor(errno, FileAction::Rename);
  // The file system cannot rename that way: link the new name, then drop the old one.
  if (::link(from.c_str(), to.c_str()) != 0) return fileErrorFor(errno, FileAction::Rename);
  if (::unlink(from.c_str()) != 0) {
    const int error = fileErrorFor(errno, FileAction::Rename);
    ::unlink(to.c_str());
    return error;
  }
  return kNoError;
}

}  // namespace readout
