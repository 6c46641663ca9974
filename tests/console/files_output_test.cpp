// Writing file 1: what reaches the disk, and that a failed write never spoils the earlier file.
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

#include "readout/console/errors.h"
#include "readout/console/files.h"
#include "tests/console/files_test_dir.h"
#include "tests/support/file_open.h"

namespace readout {
namespace {

using FileOutput = testing::OrdinaryUserTest;

TEST_F(FileOutput, WritesTextAndLineEnds) {
  FileServices files;
  // The second argument of writeText decides about the line end: false writes the bytes alone,
  // true adds CR LF.
  ASSERT_EQ(files.openForOutput("KEYS"), 0);
  ASSERT_EQ(files.writeText("ABCDE", false), 0);
  ASSERT_EQ(files.closeFile(), 0);
  ASSERT_EQ(files.openForOutput("CONV"), 0);
  ASSERT_EQ(files.writeText("ABCDE", true), 0);
  ASSERT_EQ(files.closeFile(), 0);
  EXPECT_EQ(readFile("KEYS"), "ABCDE");
  EXPECT_EQ(readFile("CONV"), "ABCDE\r\n");
  // The whole folder is compared, so a temporary file left behind would fail the test too.
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"KEYS", "CONV"}));
}

TEST_F(FileOutput, EmptyFileWhenNothingWritten) {
  FileServices files;
  ASSERT_EQ(files.openForOutput("EMPTY"), 0);
  // Closing is enough to create the file, even though no text was ever written.
  ASSERT_EQ(files.closeAll(), 0);
  EXPECT_TRUE(exists("EMPTY"));
  EXPECT_EQ(readFile("EMPTY"), "");
}

TEST_F(FileOutput, ReplacedOnlyWhenClosed) {
  writeFile("DATA", "OLD CONTENTS");
  FileServices files;
  ASSERT_EQ(files.openForOutput("DATA"), 0);
  ASSERT_EQ(files.writeText("NEW", false), 0);
  // Read while the output is still open: the new text must not show under the name before the
  // close.
  EXPECT_EQ(readFile("DATA"), "OLD CONTENTS");
  ASSERT_EQ(files.closeAll(), 0);
  EXPECT_EQ(readFile("DATA"), "NEW");
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"DATA"});
}

TEST_F(FileOutput, ExistingFileInAnotherCaseIsTheOneReplaced) {
  writeFile("MYFILE", "OLD");
  FileServices files;
  ASSERT_EQ(files.openForOutput("myfile"), 0);
  ASSERT_EQ(files.writeText("NEW", false), 0);
  ASSERT_EQ(files.closeFile(), 0);
  // The set holds one name in its old spelling: "myfile" was neither created beside MYFILE nor put
  // in its place.
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"MYFILE"});
  EXPECT_EQ(readFile("MYFILE"), "NEW");
}

TEST_F(FileOutput, NamesGoToTheFileSystemAsTyped) {
  FileServices files;
  // Mixed case, a long name and a long extension show that nothing is folded to capitals or cut to
  // eight and three characters.
  for (const char* name : {"lower", "TooLongForDos.text", "SUB.X"}) {
    ASSERT_EQ(files.openForOutput(name), 0) << name;
    ASSERT_EQ(files.closeFile(), 0) << name;
  }
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"lower", "TooLongForDos.text", "SUB.X"}));
}

TEST_F(FileOutput, ReplacedFileKeepsItsPermissions) {
  writeFile("DATA", "OLD");
  ::chmod("DATA", 0640);
  FileServices files;
  ASSERT_EQ(files.openForOutput("DATA"), 0);
  ASSERT_EQ(files.closeFile(), 0);
  struct stat st {};
  ASSERT_EQ(::stat("DATA", &st), 0);
  // The mask drops the file type bits from st_mode and keeps the permissions with the set-id and
  // sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileOutput, NewFileFollowsTheUmask) {
  // The umask belongs to the whole process, so it is fixed here to get a known result and put back
  // after the close. The usual 0666 without the bits of 022 gives 0644.
  const mode_t saved = ::umask(022);
  FileServices files;
  ASSERT_EQ(files.openForOutput("NEW"), 0);
  ASSERT_EQ(files.closeFile(), 0);
  ::umask(saved);
  struct stat st {};
  ASSERT_EQ(::stat("NEW", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(FileOutput, WritingThroughALinkKeepsTheLink) {
  std::filesystem::create_directory("REAL");
  writeFile("REAL/TEXT", "OLD");
  std::filesystem::create_symlink("REAL/TEXT", "LINK");
  FileServices files;
  ASSERT_EQ(files.openForOutput("LINK"), 0);
  ASSERT_EQ(files.writeText("NEW", false), 0);
  ASSERT_EQ(files.closeFile(), 0);
  // Renaming a finished file over LINK itself would turn the link into a plain file and leave
  // REAL/TEXT old; the replacement has to happen at the link's target.
  EXPECT_TRUE(std::filesystem::is_symlink("LINK"));
  EXPECT_EQ(readFile("REAL/TEXT"), "NEW");
  EXPECT_EQ(entriesOf("REAL"), std::set<std::string>{"TEXT"});
}

TEST_F(FileOutput, OpeningAnotherFileFinishesTheFirst) {
  writeFile("SOURCE", "XYZ");
  FileServices files;
  ASSERT_EQ(files.openForOutput("FIRST"), 0);
  ASSERT_EQ(files.writeText("ABC", false), 0);
  ASSERT_EQ(files.openForInput("SOURCE"), 0);
  // No close was called: openForInput has to finish the pending output before it takes up the new
  // file.
  EXPECT_EQ(readFile("FIRST"), "ABC");
}

TEST_F(FileOutput, UnfinishedFileIsWrittenWhenServicesEnd) {
  {
    FileServices files;
    ASSERT_EQ(files.openForOutput("LAST"), 0);
    ASSERT_EQ(files.writeText("ABC", true), 0);
  }
  EXPECT_EQ(readFile("LAST"), "ABC\r\n");
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"LAST"});
}

// A folder that takes no new file from us (another user's), holding a file we may write: the file
// is written in place, as a shell would, and nothing else appears.
TEST_F(FileOutput, AFolderWithoutRoomForATemporaryFileIsWrittenInPlace) {
  std::filesystem::create_directory("OTHERS");
  writeFile("OTHERS/MINE", "OLD CONTENTS");
  // The child must be able to write the file itself, though not the folder. A group of -1 leaves
  // the group as it is.
  ASSERT_EQ(::chown("OTHERS/MINE", ordinaryUser(), static_cast<gid_t>(-1)), 0);
  // When we are not root the folder is our own, so its write permission has to go. As root the
  // folder belongs to root and the child runs as another user.
  if (::geteuid() != 0) ::chmod("OTHERS", 0555);
  // The action runs in a forked child, where a failed expectation would not reach this process. It
  // therefore returns the first error code, which comes back as the exit status.
  const std::optional<int> result = runAsOrdinaryUser([] {
    FileServices files;
    if (const int error = files.openForOutput("OTHERS/mine"); error != 0) return error;
    if (const int error = files.writeText("NEW", false); error != 0) return error;
    return files.closeFile();
  });
  if (!result) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(*result, 0);
  EXPECT_EQ(readFile("OTHERS/MINE"), "NEW");
  EXPECT_EQ(entriesOf("OTHERS"), std::set<std::string>{"MINE"});
  // A new file there is still refused.
  EXPECT_EQ(runAsOrdinaryUser([] { return FileServices().openForOutput("OTHERS/NEW"); }),
            kPermissionDenied);
}

// A program killed while it writes leaves the earlier file as it was and nothing else behind
// (where the file system has no unnamed files, nothing once the folder is written again).
TEST_F(FileOutput, AKilledWriteLeavesNothingBehind) {
  writeFile("DATA", "EARLIER CONTENTS");
  const pid_t child = ::fork();
  if (child == 0) {
    FileServices files;
    // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up. If opening or
    // writing fails, the child exits with 1 instead.
    if (files.openForOutput("DATA") == 0 && files.writeText("HALF", false) == 0) {
      ::kill(::getpid(), SIGKILL);
    }
    ::_exit(1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells the intended kill from the exit with 1, which would mean that the child never got as far
  // as a half-written file.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(readFile("DATA"), "EARLIER CONTENTS");
  // Probes whether this file system supports unnamed files. Such a file vanishes with the process
  // that held it, so only then can the folder be expected to be tidy at once.
  const int unnamed = ::open(".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    ::close(unnamed);
    EXPECT_EQ(entriesOf("."), std::set<std::string>{"DATA"});
  }
  FileServices files;
  // Writing any file in the folder also clears what the killed child may have left under a name.
  ASSERT_EQ(files.openForOutput("LATER"), 0);
  ASSERT_EQ(files.closeFile(), 0);
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"DATA", "LATER"}));
}

// A device that is always full: the error shows when the text is flushed at the close.
TEST_F(FileOutput, FullDeviceReportedAtClose) {
  if (!exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  FileServices files;
  ASSERT_EQ(files.openForOutput("/dev/full"), 0);
  // Five bytes with the line end stay in the buffer, so the write itself still succeeds.
  EXPECT_EQ(files.writeText("ABC", true), 0);
  EXPECT_EQ(files.closeAll(), kDiskFull);
  // The failed close still lets go of the file.
  EXPECT_FALSE(fileOpen(files));
}

TEST_F(FileOutput, FullDeviceReportedAtWriteAndAgainAtClose) {
  if (!exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  FileServices files;
  ASSERT_EQ(files.openForOutput("/dev/full"), 0);
  int error = 0;
  // Up to 64 * 4096 = 262144 bytes, enough to overflow the buffer and reach the device; the loop
  // stops at the first error.
  for (int i = 0; i < 64 && error == 0; ++i) error = files.writeText(std::string(4096, 'A'), false);
  EXPECT_EQ(error, kDiskFull);
  // The error sticks: one more byte, which would fit in a buffer, is refused as well, and the
  // close reports it again.
  EXPECT_EQ(files.writeText("A", false), kDiskFull);
  EXPECT_EQ(files.closeFile(), kDiskFull);
}

// A small disk of our own that fills up: the earlier contents survive and nothing is left over.
TEST_F(FileOutput, FullDiskKeepsEarlierContents) {
  if (!mountSmallDisk("SMALL", "64k")) GTEST_SKIP() << "cannot mount a small file system here";
  writeFile("SMALL/DATA", "EARLIER CONTENTS");
  FileServices files;
  ASSERT_EQ(files.openForOutput("SMALL/DATA"), 0);
  int writeError = 0;
  // Each write is 4096 + 2 bytes, so 64 of them come to about four times the 64k of the disk.
  for (int i = 0; i < 64 && writeError == 0; ++i) {
    writeError = files.writeText(std::string(4096, 'B'), true);
  }
  const int closeError = files.closeAll();
  EXPECT_EQ(closeError, kDiskFull);
  // Buffering decides whether a write already meets the full disk, so both outcomes are allowed
  // here; the close has to report it in either case.
  EXPECT_TRUE(writeError == 0 || writeError == kDiskFull) << writeError;
  EXPECT_EQ(readFile("SMALL/DATA"), "EARLIER CONTENTS");
  EXPECT_EQ(entriesOf("SMALL"), std::set<std::string>{"DATA"});
}

TEST_F(FileOutput, FullDiskBeforeAnythingWasThere) {
  if (!mountSmallDisk("SMALL", "64k")) GTEST_SKIP() << "cannot mount a small file system here";
  FileServices files;
  ASSERT_EQ(files.openForOutput("SMALL/NEW"), 0);
  for (int i = 0; i < 64; ++i) {
    if (files.writeText(std::string(4096, 'B'), false) != 0) break;
  }
  EXPECT_EQ(files.closeAll(), kDiskFull);
  // With no earlier file to keep, neither a partial NEW nor a temporary file may remain.
  EXPECT_TRUE(entriesOf("SMALL").empty());
}

}  // namespace
}  // namespace readout
