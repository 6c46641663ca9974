#pragma once
// Whether file 1 of a FileServices is open, found out as a program would: writing nothing to it
// is "Bad file name or number" only when no file is open (and has no other effect).
#include "readout/console/errors.h"
#include "readout/console/files.h"

namespace readout {

inline bool fileOpen(FileServices& files) {
  return files.writeText("", false) != kBadFileNameOrNumber;
}

}  // namespace readout
