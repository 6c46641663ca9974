#pragma once
// Writing a scanned-out frame of the emulated screen as an RGB PNG file.
#include <string>

#include "pc/pc.h"

namespace present {

// Writes `frame` at its own size to `path`, as every file of the package is replaced
// (file_replace/replacement.h). Returns an empty string, or why it failed.
std::string writePngSnapshot(const pc::Frame& frame, const std::string& path);

// Why a snapshot could not be written to `path` (a folder, a missing folder, a read-only place),
// in the words writePngSnapshot would use; empty when nothing stands in the way yet. Nothing is
// opened or made.
std::string snapshotRefusal(const std::string& path);

}  // namespace present
