#pragma once
// A fresh temporary folder as the current directory for each test, with the means to make parts
// of it read-only or small even when the tests run as root, and to run code as an ordinary user.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace readout::testing {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "files-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }

  void TearDown() override {
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
    std::filesystem::current_path(saved_);
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(dir_, ignored);
  }

 public:
  static void writeFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
  }

  static std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static bool exists(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0;
  }

  // The entries of a folder, hidden ones included.
  static std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 protected:
  // Makes a file or folder refuse writing: its write permissions removed, and where that does not
  // stop us (root) a read-only bind mount over it. False when neither works here.
  bool makeReadOnly(const std::string& path) {
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    if (::geteuid() != 0) return true;
    const std::string full = std::filesystem::absolute(path).string();
    if (::mount(full.c_str(), full.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    mounts_.push_back(full);
    return ::mount(nullptr, full.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }

  // A small file system of its own on a new folder. False when mounting is not allowed here.
  bool mountSmallDisk(const std::string& folder, std::string_view size) {
    std::filesystem::create_directory(folder);
    const std::string full = std::filesystem::absolute(folder).string();
    const std::string options = "size=" + std::string(size);
    if (::mount("tmpfs", full.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    mounts_.push_back(full);
    return true;
  }

  std::filesystem::path dir_;

 private:
  std::filesystem::path saved_;
  std::vector<std::string> mounts_;
};

// A temporary folder whose tests also run code as an ordinary user.
class OrdinaryUserTest : public TempDirTest {
 protected:
  // Runs `action` in a child process, as an ordinary user: as ourselves, or when we are root as
  // the user `kOtherUser` (who is then given the test folder to look into). The child's exit
  // status, or nothing when it could not become that user.
  static constexpr uid_t kOtherUser = 65534;
  std::optional<int> runAsOrdinaryUser(const std::function<int()>& action) {
    const bool root = ::geteuid() == 0;
    if (root) ::chmod(dir_.c_str(), 0755);
    const pid_t child = ::fork();
    if (child == 0) {
      if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 ||
                   ::setuid(kOtherUser) != 0 || ::access(".", R_OK | X_OK) != 0)) {
        ::_exit(kCouldNotSwitch);
      }
      ::_exit(action());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) == kCouldNotSwitch) return std::nullopt;
    return WEXITSTATUS(status);
  }
  uid_t ordinaryUser() const { return ::geteuid() == 0 ? kOtherUser : ::geteuid(); }

 private:
  static constexpr int kCouldNotSwitch = 99;
};

}  // namespace readout::testing
