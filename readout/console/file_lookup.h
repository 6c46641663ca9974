#pragma once
// Finding the file a typed name means: the exact name when it exists, otherwise an entry of the
// same folder whose name differs only in letter case, as a DOS user expects. Typed names are in
// the console's character set; the paths found are the file system's (name_charset.h).
#include <optional>
#include <string>
#include <string_view>

namespace readout {

struct LocatedName {
  int error = 0;        // an error number when the name cannot be used at all
  bool exists = false;  // an entry of that name (in some letter case) exists
  std::string path;     // the existing entry's path, or the name as typed when none exists
};

// Empty names and names with NUL bytes are refused (64); a missing folder is 76.
LocatedName locateName(std::string_view name);

// Whether the folder part of a typed name exists as a folder (the current one when none).
bool folderExists(std::string_view name);

// 0 when `located` (the lookup of `name`) found an entry; otherwise why not: the lookup's error,
// or "File not found" where the folder exists and "Path not found" where it does not.
int notFoundError(const LocatedName& located, std::string_view name);

// The path of the current folder; nothing when it cannot be told (it was removed, say).
std::optional<std::string> currentFolder();

}  // namespace readout
