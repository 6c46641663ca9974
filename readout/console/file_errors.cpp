/*
 * Maps an errno value to an error number in two steps. Values that mean the same whatever was
 * being done are settled first; the rest depend on the action. ENOENT, for example, gives 53 for
 * an input file, but 76 for an output file, where only the folder can be what is missing.
 */
#include "readout/console/file_errors.h"

#include <cerrno>

#include "readout/console/errors.h"

namespace readout {

int fileErrorFor(int errnoValue, FileAction action) {
  switch (errnoValue) {
    // Success passes through as 0, so a caller may convert a result without testing it first.
    case 0:
      return kNoError;
    case ENAMETOOLONG:
    case EILSEQ:
      return kBadFileName;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case ENOMEM:
      return kOutOfMemory;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EIO:
      return kDiskNotReady;
    default:
      break;
  }
  switch (action) {
    case FileAction::OpenForInput:
    case FileAction::List:
    case FileAction::Delete:
      switch (errnoValue) {
        case ENOENT:
          return kFileNotFound;
        case EINVAL:
          return kBadFileName;
        default:
          return kPathFileAccessError;
      }
    case FileAction::OpenForOutput:
      switch (errnoValue) {
        case ENOENT:
          return kPathNotFound;
        case EINVAL:
          return kBadFileName;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
          return kPermissionDenied;
        default:
          return kPathFileAccessError;
      }
    case FileAction::Rename:
      switch (errnoValue) {
        case ENOENT:
          return kFileNotFound;
        case EEXIST:
        case ENOTEMPTY:
          return kFileAlreadyExists;
        case EXDEV:
          return kRenameAcrossDisks;
        default:
          return kIllegalFunctionCall;
      }
  }
  // Each action above returns by itself; this answers for a value outside the enumeration.
  return kPathFileAccessError;
}

}  // namespace readout
