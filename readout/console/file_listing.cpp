// The directory listing: the current folder, the matching entries in cells of 18 columns, the
// free space.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "readout/console/console.h"
#include "readout/console/dos_names.h"
#include "readout/console/errors.h"
#include "readout/console/file_errors.h"
#include "readout/console/file_lookup.h"
#include "readout/console/files.h"
#include "readout/console/free_space.h"
#include "readout/console/name_charset.h"

namespace readout {
namespace {

constexpr int kCellWidth = 18;

struct ListedEntry {
  std::string name;  // as the console shows it
  bool folder = false;
};


// The type from readdir usually answers without another call. Links, and file systems that report
// no type, need stat, which follows the link: a link to a folder counts as one, a dangling link
// does not.
bool isFolder(const std::string& folder, const dirent& d) {
  if (d.d_type == DT_DIR) return true;
  if (d.d_type != DT_UNKNOWN && d.d_type != DT_LNK) return false;
  struct stat st {};
  return ::stat((folder + "/" + d.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Each cell is 8 + 4 + 6 = 18 characters, which must equal kCellWidth. "README.TXT" gives
// "README", two spaces, ".TXT" and six spaces. The resizes also cut longer parts.
std::string cellText(const ListedEntry& entry) {
  const ShortName parts = splitShortName(entry.name);
  std::string cell(parts.name);
  cell.resize(8, ' ');
  std::string extension =
      parts.extension.empty() ? std::string() : "." + std::string(parts.extension);
  extension.resize(4, ' ');
  cell += extension;
  cell += entry.folder ? "<DIR> " : "      ";
  return cell;
}

}  // namespace

int FileServices::listFiles(std::string_view pattern, Console& console) {
  if (pattern.find('\0') != std::string_view::npos) return kBadFileName;
  const std::optional<std::string> here = currentFolder();
  if (!here) return kPathNotFound;
  console.printLine(nameForConsole(*here));

  NameParts parts = splitName(pattern);
  // A bare folder such as "docs/" lists everything in it.
  if (parts.entry.empty()) parts.entry = "*.*";
  const std::string folder = nameForFileSystem(parts.folderToScan());
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    // What failed to open is the folder, so ENOENT means a missing path here and not a missing
    // file.
    return (errno == ENOENT || errno == ENOTDIR) ? kPathNotFound
                                                 : fileErrorFor(errno, FileAction::List);
  }
  std::vector<ListedEntry> entries;
  while (const dirent* d = ::readdir(dir)) {
    std::string name = nameForConsole(d->d_name);
    if (matchesShortPattern(parts.entry, name))
      entries.push_back({std::move(name), isFolder(folder, *d)});
  }
  ::closedir(dir);
  if (entries.empty()) return kFileNotFound;
  // readdir promises no order.
  std::sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
    return lessIgnoringCase(a.name, b.name);
  });

  for (const ListedEntry& entry : entries) {
    // A cell starting at column c ends at c + 17. On 80 columns, one at 55 ends at 72 and fits;
    // one at 73 would end at 90 and starts a new line.
    if (console.cursorColumn() + kCellWidth - 1 > ScreenModel::kCols) console.printLine("");
    console.printText(cellText(entry));
  }
  console.printLine("");
  console.printNumber(freeBytes(folder));
  console.printLine("Bytes free");
  return kNoError;
}

}  // namespace readout
