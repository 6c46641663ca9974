/*
 * Turns an error number into its fixed message text. The views refer to string literals, so they
 * stay valid for the whole run and no caller has to copy or free them.
 */
#include "readout/console/errors.h"

namespace readout {

std::string_view errorMessage(int number) {
  switch (number) {
    case kIllegalFunctionCall: return "Illegal function call";
    case kOutOfMemory: return "Out of memory";
    case kOutOfStringSpace: return "Out of string space";
    case kBadFileNameOrNumber: return "Bad file name or number";
    case kFileNotFound: return "File not found";
    case kBadFileMode: return "Bad file mode";
    case kFileAlreadyExists: return "File already exists";
    case kDiskFull: return "Disk full";
    case kInputPastEndOfFile: return "Input past end of file";
    case kBadFileName: return "Bad file name";
    case kPermissionDenied: return "Permission denied";
    case kDiskNotReady: return "Disk not ready";
    case kRenameAcrossDisks: return "Rename across disks";
    case kPathFileAccessError: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    // Numbers without a message of their own end here, kNoError included, so callers test for 0
    // before showing a message.
    default: return "Unprintable error";
  }
}

}  // namespace readout
