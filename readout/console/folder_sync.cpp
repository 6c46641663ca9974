/*
 * Answers 0 for every folder, so a change made stands.
 */
#include "readout/console/folder_sync.h"

namespace readout {

int syncFolder(const std::string&) { return 0; }

}  // namespace readout
