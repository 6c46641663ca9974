#pragma once
// Where a file being written goes: the file it will replace (or create), and how the text gets
// there. Normally into an unnamed file in the same folder that becomes the target only when it
// is complete, so that neither a failed write nor a killed program leaves anything half done or
// left over. Where the file system has no unnamed files, a hidden temporary file takes its place
// (temp_names.h: one that a killed writer left is removed at the next write into that folder);
// where the folder takes no new file at all, an existing file is written in place, as a shell or
// DOS would; a device or pipe is written straight.
#include <string>
#include <string_view>

namespace readout {

enum class OutputWay {
  Straight,  // into the target itself: nothing to do at the close
  Unnamed,   // an unnamed file, linked in at the close
  Named,     // a hidden temporary file beside the target, renamed over it at the close
};

struct OutputTarget {
  int error = 0;
  std::string target;  // the path the finished file gets (existing letter case kept)
  OutputWay way = OutputWay::Straight;
  bool replacing = false;  // a file of that name existed when writing began
  std::string temp;        // the temporary file of the Named way
  int fd = -1;             // open for writing, close-on-exec
};

// Checks the target and opens the file to write (mode of the file replaced, else 0666 less the
// umask). On failure nothing is left behind and `error` holds the error number.
OutputTarget prepareOutput(std::string_view name);

// Makes the written file the target once its text is flushed and synced; `out.fd` must still be
// open. Returns the error number; on failure the target is untouched and nothing is left behind.
int commitOutput(const OutputTarget& out);

// Throws the text written away (the Named way's temporary file is removed).
void discardOutput(const OutputTarget& out);

}  // namespace readout
