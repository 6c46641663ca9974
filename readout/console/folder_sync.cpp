#include "readout/console/folder_sync.h"

#include <fcntl.h>
#include <unistd.h>

namespace readout {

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
