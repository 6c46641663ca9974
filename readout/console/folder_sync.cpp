#include "readout/console/folder_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace readout {

int syncFile(int fd) {
  if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP) return 0;
  return errno;
}

// The change is already made on disk: the sync only hastens it, and a failed sync takes nothing
// back, so it reports no error.
int syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  ::fsync(fd);
  ::close(fd);
  return 0;
}

}  // namespace readout
