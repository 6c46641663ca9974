#pragma once
// Where a file being written goes: the file it will replace (or create) and a hidden temporary
// file beside it that takes the text until the file is closed.
#include <string>
#include <string_view>

namespace readout {

struct OutputTarget {
  int error = 0;
  std::string target;  // the path the finished file gets (existing letter case kept)
  std::string temp;    // the temporary file, "" when writing straight into a device or pipe
  int fd = -1;         // open for writing, close-on-exec
};

// Checks the target and opens the temporary file (mode of the file replaced, else 0666 less the
// umask). On failure nothing is left behind and `error` holds the error number.
OutputTarget prepareOutput(std::string_view name);

// Makes the temporary file the target after its descriptor was flushed, synced and closed.
// Returns the error number; on failure the temporary file is removed and the target untouched.
int commitOutput(const OutputTarget& out);

// Throws the temporary file away.
void discardOutput(const OutputTarget& out);

}  // namespace readout
