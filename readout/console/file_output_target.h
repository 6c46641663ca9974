#pragma once
// Where a file being written goes: the file it will replace (or create), found by its DOS name,
// and the way the text gets there, which is the package's one file-replacing rule
// (file_replace/replacement.h), with its failures as DOS error numbers.
#include <string_view>

#include "file_replace/replacement.h"

namespace readout {

struct OutputTarget {
  int error = 0;                  // the DOS error number of a failure to begin
  file_replace::Replacement file;  // the target and the descriptor open for writing
};

// Checks the name and opens the file to write. On failure nothing is left behind and `error`
// holds the error number.
OutputTarget prepareOutput(std::string_view name);

// Makes the written file the target once its text is flushed and synced; `out.file.fd` must still
// be open. Returns the error number; on failure the target is untouched and nothing is left behind.
int commitOutput(const OutputTarget& out);

// Throws the text written away.
void discardOutput(const OutputTarget& out);

}  // namespace readout
