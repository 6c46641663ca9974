#pragma once
// Numbered errors of the readout program's services, with the messages shown when no handler is
// installed.
#include <string_view>

namespace readout {

enum ErrorNumber : int {
  kNoError = 0,
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kOutOfStringSpace = 14,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadFileName = 64,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The longest text value the program can hold.
inline constexpr std::size_t kMaxTextLength = 32767;

std::string_view errorMessage(int number);

}  // namespace readout
