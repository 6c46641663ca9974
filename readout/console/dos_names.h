#pragma once
// DOS-style file names on a POSIX file system: the 8.3 form, wildcard patterns of that form, and
// names that differ only in letter case.
#include <string>
#include <string_view>

namespace readout {

// A typed name cut into the folder part as typed (up to and including the last '/', "" when none)
// and the entry's own name.
struct NameParts {
  std::string folder;
  std::string entry;
  // The folder to open for a directory scan: "." when none was typed.
  std::string folderToScan() const { return folder.empty() ? std::string(".") : folder; }
};
NameParts splitName(std::string_view name);

// Whether `entry` holds a '?' or '*'.
bool hasWildcards(std::string_view entry);

// Whether DOS refuses `entry` as the name of a new file: wildcards, the characters it forbids in
// names (" + , : ; < = > [ \ ] |) and control codes.
bool refusedForNewFile(std::string_view entry);

// Whether `entry` is a name of up to 8 characters with an optional extension of up to 3 after a
// single dot (no leading dot, no empty parts).
bool fitsShortForm(std::string_view entry);

// The name before its dot and the extension after it ("" when there is no dot).
struct ShortName {
  std::string_view name;
  std::string_view extension;
};
ShortName splitShortName(std::string_view entry);

// DOS wildcard matching of both parts: '?' matches one character or the end of its part, '*' the
// rest of its part; letters compared without regard to case. A pattern without a dot matches
// only names without an extension.
bool matchesShortPattern(std::string_view pattern, std::string_view entry);

// ASCII letters compared without regard to case; other bytes exactly.
bool sameIgnoringCase(std::string_view a, std::string_view b);
// An order of names without regard to case (ties broken by the bytes), for listings.
bool lessIgnoringCase(std::string_view a, std::string_view b);

}  // namespace readout
