#pragma once
// Keeping a change of a folder's entries (a file written and named, deleted or renamed) where the
// platform keeps its files. One definition per platform, chosen at build time: the native build's
// has nothing to add (the file system has the change, and a replaced file's folder is synced by
// file_replace/ as it takes its name; folder_sync.cpp); the web page's saves the folder in the
// browser's storage.
#include <string>

namespace readout {

// Returns 0, or the errno value of a store that refused the change (ENOSPC when it is full);
// after a refusal the folder is as it was before the change.
int syncFolder(const std::string& folder);

}  // namespace readout
