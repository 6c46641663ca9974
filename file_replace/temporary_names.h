#pragma once
// The hidden temporary files that stand beside files being written where the file system has no
// unnamed files: their names, which carry the writing program's prefix and process id, and the
// removal of those whose writer died before it finished.
#include <string>
#include <string_view>

namespace file_replace {

// A fresh name of the form "<prefix><process id>-<8 hex digits>.tmp"; `attempt` varies it.
// The prefix is the writing program's own, such as ".readout-".
std::string temporaryName(std::string_view prefix, unsigned attempt);

// Removes from `folder` (ending in '/', or "" for the current one) the temporary files of ours
// (owned by us, named as above with `prefix`) whose process no longer runs.
void removeStaleTemporaries(const std::string& folder, std::string_view prefix);

}  // namespace file_replace
