/*
 * Looks a command up by listing each folder of the search path and comparing the entries without
 * regard to letter case. findDosCommand makes the candidate spellings and hands them to
 * findInFolder one by one, folder by folder. The first hit ends the search, so a .BAT in an early
 * folder wins over an .EXE in a later one.
 */
#include "readout/console/command_lookup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "readout/console/dos_names.h"

namespace readout {
namespace {

// Tried after the name itself, in this order.
constexpr std::array<std::string_view, 3> kCommandExtensions = {".EXE", ".COM", ".BAT"};

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  // Folders usually carry the execute permission too, hence the test for a regular file; stat
  // follows links, so a link to a program counts.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be opened counts as empty, and the search goes on to the next.
  if (dir == nullptr) return names;
  while (const dirent* d = ::readdir(dir)) names.emplace_back(d->d_name);
  ::closedir(dir);
  return names;
}

// The executable entry of `folder` spelt `wanted` in any case: that exact spelling first, else
// the first in byte order.
std::optional<std::string> findInFolder(const std::string& folder,
                                        const std::vector<std::string>& entries,
                                        const std::string& wanted) {
  std::optional<std::string> best;
  for (const std::string& entry : entries) {
    if (!sameIgnoringCase(entry, wanted) || !isExecutableFile(folder + entry)) continue;
    if (entry == wanted) return folder + entry;
    // readdir promises no order, so the smallest path is kept: for "foo", FOO wins over Foo
    // whichever is listed first.
    if (!best || folder + entry < *best) best = folder + entry;
  }
  return best;
}

}  // namespace

std::optional<std::string> findDosCommand(std::string_view name, std::string_view searchPath) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> candidates{std::string(name)};
  if (name.find('.') == std::string_view::npos) {
    for (std::string_view extension : kCommandExtensions)
      candidates.push_back(std::string(name) + std::string(extension));
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = searchPath.find(':', start);
    const std::size_t length = colon == std::string_view::npos ? colon : colon - start;
    std::string folder(searchPath.substr(start, length));
    folder = folder.empty() ? "./" : folder + "/";
    const std::vector<std::string> entries = folderEntries(folder);
    for (const std::string& candidate : candidates) {
      if (std::optional<std::string> found = findInFolder(folder, entries, candidate)) return found;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    start = colon + 1;
  }
}

}  // namespace readout
