#pragma once
// The hidden temporary files that stand beside files being written: their names, which carry the
// id of the process writing, and the removal of those whose writer died before it finished.
#include <string>

namespace readout {

// A fresh name of the form ".readout-<process id>-<8 hex digits>.tmp"; `attempt` varies it.
std::string temporaryName(unsigned attempt);

// Removes from `folder` (ending in '/', or "" for the current one) the temporary files of ours
// (owned by us, named as above) whose process no longer runs.
void removeStaleTemporaries(const std::string& folder);

}  // namespace readout
