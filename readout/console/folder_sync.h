#pragma once
// Making a written file and a change of a folder's entries (a file written and named, deleted or
// renamed) last. One definition per platform, chosen at build time: the native build's syncs the
// file and the folder to disk (folder_sync.cpp); the web page's saves the folder in the browser's
// storage once the change is made.
#include <string>

namespace readout {

// Before a written file takes its name: its text on the disk. Returns 0 or the errno value of the
// failure (a file system that cannot sync, or need not, is no failure).
int syncFile(int fd);

// Returns 0, or the errno value of a store that refused the change (ENOSPC when it is full);
// after a refusal the folder is as it was before the change.
int syncFolder(const std::string& folder);

}  // namespace readout
