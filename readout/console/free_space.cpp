/*
 * Asks statvfs for the space open to unprivileged users, multiplied as double against integer
 * overflow.
 */
#include "readout/console/free_space.h"

#include <sys/statvfs.h>

namespace readout {

double freeBytes(const std::string& folder) {
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0) return 0;
  return static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize);
}

}  // namespace readout
