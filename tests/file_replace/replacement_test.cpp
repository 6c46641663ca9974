// The file-replacing rule on real files: what each kind of target gets, the file replaced keeping
// its mode, a file the user may not write left alone, and nothing left over after a failure or a
// killed writer.
#include "file_replace/replacement.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "file_replace/commit_seam.h"
#include "file_replace/temporary_names.h"
#include "file_replace/whole_file.h"
#include "tests/console/files_test_dir.h"

namespace file_replace {
namespace {

constexpr std::string_view kPrefix = ".test-";
const std::string kNew = "NEW BYTES";

std::string write(const std::string& path, const std::string& bytes = kNew) {
  return writeWholeFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                        kPrefix);
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

using Replacing = readout::testing::OrdinaryUserTest;

// Each kind of name the bytes may be given: what is there afterwards, and what the folder holds.
TEST_F(Replacing, EachKindOfTarget) {
  struct Case {
    const char* label;
    std::function<void()> setUp;
    const char* name;          // written to
    const char* message;       // a part of the refusal, or "" when it is written
    const char* readBack;      // the file whose bytes are then kNew (or the old ones on a refusal)
    std::set<std::string> entries;
  };
  const Case cases[] = {
      {"new file", [] {}, "OUT", "", "OUT", {"OUT"}},
      {"existing file", [] { writeFile("OUT", "OLD"); }, "OUT", "", "OUT", {"OUT"}},
      {"link to a file: the link stays, its target is written",
       [] {
         std::filesystem::create_directory("REAL");
         writeFile("REAL/FILE", "OLD");
         std::filesystem::create_symlink("REAL/FILE", "LINK");
       },
       "LINK", "", "REAL/FILE", {"LINK", "REAL"}},
      {"link to nothing: its target is made",
       [] { std::filesystem::create_symlink("MADE", "DANGLING"); }, "DANGLING", "", "MADE",
       {"DANGLING", "MADE"}},
      {"loop of links",
       [] {
         std::filesystem::create_symlink("LOOP2", "LOOP1");
         std::filesystem::create_symlink("LOOP1", "LOOP2");
       },
       "LOOP1", "Too many levels of symbolic links", "", {"LOOP1", "LOOP2"}},
      {"directory", [] { std::filesystem::create_directory("SUB"); }, "SUB", "Is a directory", "",
       {"SUB"}},
      {"missing folder", [] {}, "NODIR/OUT", "No such file or directory", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    c.setUp();
    // The check made before writing (nothing opened or made) foresees the outcome.
    EXPECT_EQ(replacementRefusal(c.name) == 0, *c.message == 0);
    const std::string error = write(c.name);
    if (*c.message == 0) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(readFile(c.readBack), kNew);
    } else {
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
      EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
    EXPECT_EQ(entriesOf("."), c.entries);
  }
}

// A device or FIFO is written straight into and stays what it is; a device's refusal is reported.
TEST_F(Replacing, DevicesAndFifosAreWrittenStraightInto) {
  ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
  const int reader = ::open("PIPE", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(write("PIPE"), "");
  char got[64] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), static_cast<ssize_t>(kNew.size()));
  ::close(reader);
  EXPECT_EQ(std::string(got), kNew);
  EXPECT_TRUE(S_ISFIFO(modeOf("PIPE")));
  if (!exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(write("/dev/full"), "cannot write /dev/full: No space left on device");
  EXPECT_TRUE(S_ISCHR(modeOf("/dev/full")));
}

// A descriptor named by a path (/dev/stdout of `mkplate ... /dev/stdout | wc -c`): the kernel's
// link to a pipe reads as "pipe:[N]", which names no file, and a removed file's as its old name
// with " (deleted)". Each is written straight into, and nothing appears beside it.
TEST_F(Replacing, DescriptorsNamedByAPathAreWrittenStraightInto) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  const int removedFile = ::open("GONE", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(removedFile, 0);
  ASSERT_EQ(::write(removedFile, "OLD AND LONGER", 14), 14);
  ::unlink("GONE");
  for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(write(folder + std::to_string(ends[1])), "");
    char got[64] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), static_cast<ssize_t>(kNew.size()));
    EXPECT_EQ(std::string(got), kNew);
    EXPECT_EQ(write(folder + std::to_string(removedFile)), "");
    char file[64] = {};
    EXPECT_EQ(::pread(removedFile, file, sizeof file, 0), static_cast<ssize_t>(kNew.size()));
    EXPECT_EQ(std::string(file), kNew);
  }
  EXPECT_EQ(entriesOf("."), std::set<std::string>{});
  ::close(ends[0]);
  ::close(ends[1]);
  ::close(removedFile);
}

// A replace makes a new file under the old name (the rename's nature): another hard link of the
// old file keeps the old bytes.
TEST_F(Replacing, AHardLinksOtherNameKeepsTheOldBytes) {
  writeFile("FIRST", "OLD");
  std::filesystem::create_hard_link("FIRST", "SECOND");
  ASSERT_EQ(write("FIRST"), "");
  EXPECT_EQ(readFile("FIRST"), kNew);
  EXPECT_EQ(readFile("SECOND"), "OLD");
  EXPECT_FALSE(sameFile("FIRST", "SECOND"));
}

// Another user who may write a file (through its group) replaces it: the owner cannot be given
// back, but the group is kept, as the shell's `>` keeps both.
TEST_F(Replacing, TheGroupIsKeptWhenTheOwnerCannotBe) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as another user in a second group";
  constexpr gid_t kShared = 100;  // a group of the other user besides its own
  std::filesystem::create_directory("SHARED");
  ::chmod("SHARED", 0777);
  writeFile("SHARED/FILE", "OLD");
  ASSERT_EQ(::chown("SHARED/FILE", 0, kShared), 0);
  ::chmod("SHARED/FILE", 0664);
  ::chmod(".", 0755);
  const pid_t child = ::fork();
  if (child == 0) {
    const gid_t groups[] = {kOtherUser, kShared};
    if (::setgroups(2, groups) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
      ::_exit(2);
    ::_exit(write("SHARED/FILE").empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  struct stat st {};
  ASSERT_EQ(::stat("SHARED/FILE", &st), 0);
  EXPECT_EQ(readFile("SHARED/FILE"), kNew);
  EXPECT_EQ(st.st_uid, kOtherUser);
  EXPECT_EQ(st.st_gid, kShared);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(Replacing, TheReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
  for (const mode_t mode : {0755u, 0640u, 0600u, 0604u}) {
    writeFile("OUT", "OLD");
    ::chmod("OUT", mode);
    ASSERT_EQ(write("OUT"), "");
    EXPECT_EQ(modeOf("OUT") & 07777, mode) << std::oct << mode;
  }
  const mode_t saved = ::umask(027);
  ASSERT_EQ(write("FRESH"), "");
  ::umask(saved);
  EXPECT_EQ(modeOf("FRESH") & 07777, 0640u);
}

// A file no one may write is left as it is, by root too (who would pass the permission check);
// the shell's `>` and cp refuse it the same way.
TEST_F(Replacing, AFileWithoutWritePermissionIsRefusedAndKept) {
  writeFile("LOCKED", "OLD");
  ::chmod("LOCKED", 0444);
  EXPECT_EQ(replacementRefusal("LOCKED"), EACCES);
  EXPECT_EQ(write("LOCKED"), "cannot write LOCKED: Permission denied");
  EXPECT_EQ(readFile("LOCKED"), "OLD");
  EXPECT_EQ(modeOf("LOCKED") & 07777, 0444u);
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"LOCKED"});
  // Through a link as well.
  std::filesystem::create_symlink("LOCKED", "LINK");
  EXPECT_NE(write("LINK").find("Permission denied"), std::string::npos);
  EXPECT_EQ(readFile("LOCKED"), "OLD");
}

// A folder that takes no new file from us (another user's), holding a file we may write: the file
// is written in place, as a shell would, and nothing else appears; a new file there is refused.
TEST_F(Replacing, AFolderWithoutRoomForANewFileHasItsWritableFileWrittenInPlace) {
  std::filesystem::create_directory("OTHERS");
  writeFile("OTHERS/MINE", "OLD CONTENTS");
  ASSERT_EQ(::chown("OTHERS/MINE", ordinaryUser(), static_cast<gid_t>(-1)), 0);
  ::chmod("OTHERS/MINE", 0640);
  if (::geteuid() != 0) ::chmod("OTHERS", 0555);
  const std::optional<int> result = runAsOrdinaryUser([] { return write("OTHERS/MINE").empty() ? 0 : 1; });
  if (!result) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(*result, 0);
  EXPECT_EQ(readFile("OTHERS/MINE"), kNew);
  EXPECT_EQ(modeOf("OTHERS/MINE") & 07777, 0640u);
  EXPECT_EQ(entriesOf("OTHERS"), std::set<std::string>{"MINE"});
  EXPECT_EQ(runAsOrdinaryUser([] { return beginReplacement("OTHERS/NEW", kPrefix).error; }), EACCES);
}

// A writer killed halfway leaves the earlier file as it was and nothing else behind (where the
// file system has no unnamed files, nothing once the folder is written again).
TEST_F(Replacing, AKilledWriterLeavesNothingBehind) {
  writeFile("DATA", "EARLIER CONTENTS");
  const pid_t child = ::fork();
  if (child == 0) {
    const Replacement r = beginReplacement("DATA", kPrefix);
    if (r.error == 0 && ::write(r.fd, "HALF", 4) == 4) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(readFile("DATA"), "EARLIER CONTENTS");
  const int unnamed = ::open(".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    ::close(unnamed);
    EXPECT_EQ(entriesOf("."), std::set<std::string>{"DATA"});
  }
  ASSERT_EQ(write("LATER"), "");
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"DATA", "LATER"}));
}

// A writer killed between the hidden link of its finished file and the rename over the target
// leaves a whole hidden copy; the next write into that folder removes it.
TEST_F(Replacing, AHiddenCopyLeftBetweenLinkAndRenameGoesAtTheNextWrite) {
  const int unnamed = ::open(".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
  if (unnamed < 0) GTEST_SKIP() << "no unnamed files here";
  ::close(unnamed);
  writeFile("DATA", "EARLIER CONTENTS");
  const pid_t child = ::fork();
  if (child == 0) {
    setBetweenLinkAndRename([] { ::kill(::getpid(), SIGKILL); });
    write("DATA");
    ::_exit(1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(readFile("DATA"), "EARLIER CONTENTS");
  EXPECT_EQ(entriesOf(".").size(), 2u);  // the hidden copy
  ASSERT_EQ(write("LATER"), "");
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"DATA", "LATER"}));
}

// A replacement that is thrown away leaves the earlier file.
TEST_F(Replacing, ADiscardedReplacementLeavesTheEarlierFile) {
  writeFile("DATA", "EARLIER");
  const Replacement r = beginReplacement("DATA", kPrefix);
  ASSERT_EQ(r.error, 0);
  ASSERT_EQ(::write(r.fd, "HALF", 4), 4);
  discardReplacement(r);
  ::close(r.fd);
  EXPECT_EQ(readFile("DATA"), "EARLIER");
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"DATA"});
}

// Only our own temporary files (of our prefix) whose writer has died are removed.
TEST_F(Replacing, StaleTemporaryFilesOfDeadWritersAreRemoved) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string prefix(kPrefix);
  const std::string dead = prefix + std::to_string(gone) + "-0badf00d.tmp";
  const std::string alive = prefix + std::to_string(::getpid()) + "-0badf00d.tmp";
  const std::string foreign = prefix + std::to_string(gone) + "-0badf00d.txt";
  const std::string otherProgram = ".other-" + std::to_string(gone) + "-0badf00d.tmp";
  std::filesystem::create_directory("SUB");
  for (const std::string& name : {dead, alive, foreign, otherProgram}) writeFile("SUB/" + name, "");
  removeStaleTemporaries("SUB/", kPrefix);
  EXPECT_EQ(entriesOf("SUB"), (std::set<std::string>{alive, foreign, otherProgram}));
  EXPECT_EQ(temporaryName(kPrefix, 0).rfind(prefix + std::to_string(::getpid()) + "-", 0), 0u);
}

TEST_F(Replacing, SameFileByDeviceAndInode) {
  writeFile("A", "x");
  writeFile("B", "x");
  std::filesystem::create_symlink("A", "LINK");
  std::filesystem::create_hard_link("A", "HARD");
  EXPECT_TRUE(sameFile("A", "A"));
  EXPECT_TRUE(sameFile("A", "LINK"));
  EXPECT_TRUE(sameFile("HARD", "./A"));
  EXPECT_FALSE(sameFile("A", "B"));
  EXPECT_FALSE(sameFile("A", "MISSING"));
}

}  // namespace
}  // namespace file_replace
