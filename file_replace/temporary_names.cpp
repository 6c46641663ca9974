/*
 * Builds temporary file names that carry the writer's process id, and later reads that id back to
 * tell abandoned files from those still being written. The format written by temporaryName and the
 * parse in writerOf must change together, or leftovers go unrecognised. The cleanup first lists
 * candidates, then checks each one again before unlinking it.
 */
#include "file_replace/temporary_names.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace file_replace {
namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kTagDigits = 8;

// The process id in a temporary file's name, or 0 when the name is not one of ours.
pid_t writerOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) return 0;
  name.remove_prefix(prefix.size());
  name.remove_suffix(kSuffix.size());
  const std::size_t dash = name.find('-');
  // With prefix and suffix gone, "4242-0badcafe" has 13 characters and its dash at 4, leaving 13 -
  // 4 - 1 = 8 tag digits.
  if (dash == std::string_view::npos || name.size() - dash - 1 != kTagDigits) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  // Ids of 0 or below are refused because kill() takes them for process groups.
  if (error != std::errc{} || end != name.data() + dash || pid <= 0) return 0;
  return pid;
}

// EPERM also means the process exists, so only ESRCH counts as gone.
bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

std::string temporaryName(std::string_view prefix, unsigned attempt) {
  static std::atomic<std::uint64_t> counter{0};
  const auto now =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The counter keeps names apart when two calls read the same clock value.
  std::uint64_t mix = now ^ ((counter.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull) ^ attempt;
  mix ^= mix >> 29;
  char text[128];
  std::snprintf(text, sizeof text, "%.*s%d-%08x%.*s", static_cast<int>(prefix.size()),
                prefix.data(), static_cast<int>(::getpid()),
                static_cast<unsigned>(mix & 0xFFFFFFFFu), static_cast<int>(kSuffix.size()),
                kSuffix.data());
  return text;
}

void removeStaleTemporaries(const std::string& folder, std::string_view prefix) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* d = ::readdir(dir)) {
    const pid_t writer = writerOf(d->d_name, prefix);
    if (writer != 0 && !isRunning(writer)) stale.push_back(folder + d->d_name);
  }
  ::closedir(dir);
  for (const std::string& path : stale) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link bearing a matching name fails the
    // regular-file test and stays.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
      ::unlink(path.c_str());
  }
}

}  // namespace file_replace
