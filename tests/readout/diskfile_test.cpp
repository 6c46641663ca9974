/*
 * Writes files with writeDiskfile into the session's temporary folder, then checks their raw
 * bytes, what the session's file services read back, and the error number returned for names that
 * cannot be used.
 */
#include <gtest/gtest.h>

#include <string>

#include "readout/console/errors.h"
#include "tests/readout/session.h"
#include "tests/support/file_open.h"

namespace readout::testing {
namespace {

using Diskfile = Session;

struct WriteCase {
  bool lineEnd;
  const char* bytes;
};

TEST_F(Diskfile, LettersWithOrWithoutALineEndReadBackTheSame) {
  for (const WriteCase c : {WriteCase{false, "ABCDE"}, WriteCase{true, "ABCDE\r\n"}}) {
    ASSERT_EQ(writeDiskfile(prog, "FIVE", "ABCDE", c.lineEnd), 0);
    EXPECT_EQ(readFile("FIVE"), c.bytes);
    EXPECT_FALSE(fileOpen(files));

    std::string field;
    ASSERT_EQ(files.openForInput("FIVE"), 0);
    // The file is 5 or 7 bytes long, yet the field is the same 5 letters, since the line end is
    // not part of it.
    ASSERT_EQ(files.readField(field), 0);
    EXPECT_EQ(field, "ABCDE") << c.lineEnd;
    files.closeAll();
  }
}

TEST_F(Diskfile, ReplacesAnEarlierFileAndClosesAnOpenOne) {
  // Twelve bytes give way to three, so a file written over without being cut short would read
  // ABCZZZZZZZZZ.
  writeFile("OLD", "ZZZZZZZZZZZZ");
  writeFile("OTHER", "QQQ");
  ASSERT_EQ(files.openForInput("OTHER"), 0);
  ASSERT_EQ(writeDiskfile(prog, "OLD", "ABC", false), 0);
  EXPECT_EQ(readFile("OLD"), "ABC");
  EXPECT_FALSE(fileOpen(files));
}

TEST_F(Diskfile, NoLettersMakeAnEmptyFileThatCannotBeRead) {
  ASSERT_EQ(writeDiskfile(prog, "NONE", "", false), 0);
  EXPECT_TRUE(fileExists("NONE"));
  EXPECT_EQ(readFile("NONE"), "");
  std::string field;
  // Opening an empty file succeeds; the error comes with the first read.
  ASSERT_EQ(files.openForInput("NONE"), 0);
  EXPECT_EQ(files.readField(field), kInputPastEndOfFile);
}

TEST_F(Diskfile, ANameTheFileSystemRefusesFailsWithItsErrorNumber) {
  EXPECT_EQ(writeDiskfile(prog, "NODIR/FILE", "ABC", false), kPathNotFound);
  EXPECT_FALSE(fileOpen(files));
  EXPECT_EQ(writeDiskfile(prog, "", "ABC", false), kBadFileName);
}

}  // namespace
}  // namespace readout::testing
