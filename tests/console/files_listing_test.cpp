// The directory listing as it appears on the screen.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <string>

#include "readout/console/console.h"
#include "readout/console/display.h"
#include "readout/console/errors.h"
#include "readout/console/files.h"
#include "tests/console/files_test_dir.h"
#include "tests/console/trimmed.h"
#include "tests/support/scripted_keys.h"

namespace readout {
namespace {

using testing::trimmed;

// " <digits> Bytes free", as printNumber and the text make it.
bool isFreeSpaceLine(const std::string& row) {
  // The shortest row that passes has 13 characters: the leading blank, one digit and the 11 of the
  // tail. In " 123 Bytes free", 15 long, the digits are the 15 - 11 - 1 = 3 characters from index
  // 1.
  const std::string tail = " Bytes free";
  if (row.size() <= tail.size() + 1 || row.front() != ' ' || !row.ends_with(tail)) return false;
  const std::string digits = row.substr(1, row.size() - tail.size() - 1);
  return digits.find_first_not_of("0123456789") == std::string::npos;
}

class FileListing : public testing::TempDirTest {
 protected:
  // The screen rows from the top, trailing blanks cut.
  std::string row(int n) const { return trimmed(console.screen().rowText(n)); }
  // Keeps the trailing blanks, so that a test can check the full width of the last cell.
  std::string fullRow(int n) const { return console.screen().rowText(n); }
  static std::string here() { return std::filesystem::current_path().string(); }

  // The console is constructed from the keys and the display, so both must be declared before it.
  ScriptedKeys keys;
  NullDisplay display;
  Console console{keys, display};
  FileServices files;
};

TEST_F(FileListing, DiskfilePatternListsOnlyShortNamesWithoutExtension) {
  for (const char* name :
       {"beta", "ALPHA", "GAMMA.TXT", "NINECHARS", "EIGHTCHR", ".hidden", "X.", "A.B.C"}) {
    // Of these names only ALPHA, beta and EIGHTCHR fit the pattern: the others have a dot in them
    // or, like NINECHARS, more than eight characters.
    writeFile(name, "ABC");
  }
  std::filesystem::create_directory("SUB");
  std::filesystem::create_directory("SUB.DIR");
  ASSERT_EQ(files.listFiles("????????", console), 0);
  EXPECT_EQ(row(1), here());
  // Four cells of 18 columns make 72: eight for the name, four for the extension with its dot,
  // five for <DIR> and a blank. The order ignores case; by byte values "beta" would come last.
  EXPECT_EQ(fullRow(2).substr(0, 72),
            "ALPHA             beta              EIGHTCHR          SUB         <DIR> ");
  EXPECT_TRUE(isFreeSpaceLine(row(3))) << row(3);
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(FileListing, FourCellsToARowAndExtensionsInTheirColumns) {
  for (const char* name : {"A1.TXT", "A2.C", "A3", "A4.DOC", "A5.X", "A6"}) writeFile(name, "");
  std::filesystem::create_directory("A7.D");
  ASSERT_EQ(files.listFiles("*.*", console), 0);
  // Seven entries fill one row of four and leave three for the next.
  EXPECT_EQ(row(2), "A1      .TXT      A2      .C        A3                A4      .DOC");
  EXPECT_EQ(row(3), "A5      .X        A6                A7      .D  <DIR>");
  EXPECT_TRUE(isFreeSpaceLine(row(4))) << row(4);
}

TEST_F(FileListing, WildcardsFollowTheShortNameRules) {
  for (const char* name : {"AB", "ABC", "ABCD", "ABC.TXT", "XBC", "abc.doc"}) writeFile(name, "");
  struct Case {
    const char* pattern;
    const char* cells;
  };
  // A '?' at the end of a name also matches nothing, so "AB?" takes AB as well as ABC, but not
  // ABCD. A pattern without a dot takes only names without an extension.
  const Case cases[] = {
      {"AB?", "AB                ABC"},
      {"A*", "AB                ABC               ABCD"},
      {"abc.*", "ABC               abc     .doc      ABC     .TXT"},
      {"?BC.???", "ABC               abc     .doc      ABC     .TXT      XBC"},
      {"*.T?T", "ABC     .TXT"},
  };
  for (const Case& c : cases) {
    // Puts each listing back at the top, so that its first cells are always in row 2.
    console.clearScreen();
    ASSERT_EQ(files.listFiles(c.pattern, console), 0) << c.pattern;
    EXPECT_EQ(row(2), c.cells) << c.pattern;
  }
  console.clearScreen();
  ASSERT_EQ(files.listFiles("?BC", console), 0);
  EXPECT_EQ(row(2), "ABC               XBC");
}

TEST_F(FileListing, NoMatchShowsTheFolderAndRaisesFileNotFound) {
  writeFile("WITH.EXT", "");
  writeFile("NINECHARS", "");
  EXPECT_EQ(files.listFiles("????????", console), kFileNotFound);
  EXPECT_EQ(row(1), here());
  EXPECT_EQ(row(2), "");
  // The cursor stands right below the folder's name: no free space line follows when nothing
  // matched.
  EXPECT_EQ(console.cursorRow(), 2);
}

TEST_F(FileListing, MissingFolderInPattern) {
  EXPECT_EQ(files.listFiles("NODIR/*.*", console), kPathNotFound);
}

TEST_F(FileListing, FreeSpaceOfASmallDisk) {
  if (!mountSmallDisk("SMALL", "64k")) GTEST_SKIP() << "cannot mount a small file system here";
  std::filesystem::current_path("SMALL");
  writeFile("ONLY", "");
  // Measured after ONLY is created and before the listing, so that both see the same state of the
  // disk.
  struct statvfs fs {};
  ASSERT_EQ(::statvfs(".", &fs), 0);
  const unsigned long long freeBytes =
      static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_frsize);
  ASSERT_EQ(files.listFiles("????????", console), 0);
  EXPECT_EQ(row(2), "ONLY");
  EXPECT_EQ(row(3), " " + std::to_string(freeBytes) + " Bytes free");
  std::filesystem::current_path(dir_);
}

}  // namespace
}  // namespace readout
