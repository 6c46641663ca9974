#pragma once
// Writing a file so that it is never destroyed: the one way every program of the package replaces
// a file. The bytes go into an unnamed file in the target's folder that takes the name only when
// it is complete, so that neither a failed write nor a killed program leaves anything half done or
// left over. Where the file system has no unnamed files, a hidden temporary file takes its place
// (temporary_names.h: one that a killed writer left is removed at the next write into that
// folder). A symbolic link is followed and its target written so (a link to nothing makes the file
// it names); a device, FIFO or pipe (as /dev/stdout or /dev/fd/N name it) is written straight
// into; a directory is refused.
//
// The file replaced keeps its permissions and, where we may give it, its owner, or else its group
// where we are in it; a new file gets 0666 less the umask. The file replaced is a new file under
// the old name, so another hard link of the old one keeps the old bytes. A file the user may not write is refused, as the shell's `>` and cp refuse
// it; for root, who passes every permission check, that is a file whose mode gives no one write
// permission. A folder that takes no new file from the user (another user's) but holds a file the
// user may write: that file is written in place, as a shell would.
#include <string>
#include <string_view>

namespace file_replace {

enum class Way {
  Straight,  // into the target itself: nothing to do at the commit
  Unnamed,   // an unnamed file, linked in at the commit
  Named,     // a hidden temporary file beside the target, renamed over it at the commit
};

struct Replacement {
  int error = 0;           // the errno value of a failure to begin (EISDIR for a directory)
  std::string target;      // the path the finished file gets (symbolic links followed)
  Way way = Way::Straight;
  bool replacing = false;  // a regular file of that name existed when writing began
  std::string temp;        // the temporary file of the Named way
  int fd = -1;             // open for writing, close-on-exec
};

// Checks `path` and opens what is to be written. `tempPrefix` begins the names of the hidden
// temporary files (".readout-", say). On failure nothing is left behind, `fd` is -1 and `error`
// holds the errno value.
Replacement beginReplacement(const std::string& path, std::string_view tempPrefix);

// Whether `path` could be written by beginReplacement, found without opening or making anything
// (a FIFO is not opened, which would wait for its reader): 0, or the errno value it would fail
// with. The file system may still refuse the bytes later (a full disk).
int replacementRefusal(const std::string& path);

// Makes the written file the target; `r.fd` must still be open and the bytes synced. Returns 0 or
// the errno value; on failure the target is untouched and nothing is left behind. The caller
// closes `r.fd` afterwards.
int commitReplacement(const Replacement& r, std::string_view tempPrefix);

// Throws the bytes written away (the Named way's temporary file is removed); `r.fd` is left open.
void discardReplacement(const Replacement& r);

}  // namespace file_replace
