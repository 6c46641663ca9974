/*
 * Connects typed names to the file-replacing functions: prepareOutput begins a replacement, then
 * exactly one of commitOutput and discardOutput should end it. Errno values from the replacing
 * code become error numbers on the way out.
 */
#include "readout/console/file_output_target.h"

#include "readout/console/dos_names.h"
#include "readout/console/errors.h"
#include "readout/console/file_errors.h"
#include "readout/console/file_lookup.h"

namespace readout {
namespace {

// The hidden temporary files of a file system without unnamed files begin so.
constexpr std::string_view kTemporaryPrefix = ".readout-";

int outputError(int errnoValue) { return fileErrorFor(errnoValue, FileAction::OpenForOutput); }

}  // namespace

OutputTarget prepareOutput(std::string_view name) {
  OutputTarget out;
  if (refusedForNewFile(splitName(name).entry)) {
    out.error = kBadFileName;
    return out;
  }
  const LocatedName located = locateName(name);
  if (located.error != 0) {
    out.error = located.error;
    return out;
  }
  if (!located.exists && !splitName(name).entry.empty() && !folderExists(name)) {
    out.error = kPathNotFound;
    return out;
  }
  // located.path keeps an existing entry's own spelling: writing "report.txt" where only
  // "REPORT.TXT" exists replaces that file instead of adding a second one.
  out.file = file_replace::beginReplacement(located.path, kTemporaryPrefix);
  out.error = outputError(out.file.error);
  return out;
}

int commitOutput(const OutputTarget& out) {
  return outputError(file_replace::commitReplacement(out.file, kTemporaryPrefix));
}

void discardOutput(const OutputTarget& out) { file_replace::discardReplacement(out.file); }

}  // namespace readout
