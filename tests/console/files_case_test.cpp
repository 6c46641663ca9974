// Names that differ only in letter case mean the same file, as on a DOS disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "readout/console/errors.h"
#include "readout/console/files.h"
#include "tests/console/files_test_dir.h"

namespace readout {
namespace {

// The tests use bare names and list ".", so they depend on the fixture's folder being the current
// one.
class LetterCase : public testing::TempDirTest {};

TEST_F(LetterCase, OpenForInputFindsTheFileInAnyCase) {
  writeFile("MYFILE", "ABC");
  writeFile("lower", "DEF");
  FileServices files;
  std::string field;
  // One FileServices opens all four in turn with no close between, so each open has to take over
  // from the one before.
  for (const auto& [name, text] : {std::pair{"MYFILE", "ABC"}, std::pair{"myfile", "ABC"},
                                   std::pair{"MyFile", "ABC"}, std::pair{"LOWER", "DEF"}}) {
    ASSERT_EQ(files.openForInput(name), 0) << name;
    ASSERT_EQ(files.readField(field), 0) << name;
    EXPECT_EQ(field, text) << name;
  }
}

// Needs a disk that tells case apart; elsewhere the second write would replace the first file.
TEST_F(LetterCase, ExactNameWinsOverAnotherCase) {
  writeFile("NAME", "UPPER");
  writeFile("name", "LOWER");
  FileServices files;
  std::string field;
  ASSERT_EQ(files.openForInput("name"), 0);
  ASSERT_EQ(files.readField(field), 0);
  EXPECT_EQ(field, "LOWER");
}

TEST_F(LetterCase, CaseOfTheFolderPartIsTakenAsTyped) {
  std::filesystem::create_directory("SUB");
  writeFile("SUB/FILE", "ABC");
  FileServices files;
  EXPECT_EQ(files.openForInput("SUB/file"), 0);
  // Only the last part of a name is matched in any case. No folder is called "sub", so the path is
  // missing, not the file.
  EXPECT_EQ(files.openForInput("sub/FILE"), kPathNotFound);
}

TEST_F(LetterCase, DeleteTakesTheFileInAnyCase) {
  writeFile("MYFILE", "ABC");
  writeFile("KEEP", "");
  FileServices files;
  EXPECT_EQ(files.deleteFiles("myfile"), 0);
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"KEEP"});
  // A second delete finds nothing and must say so.
  EXPECT_EQ(files.deleteFiles("myfile"), kFileNotFound);
}

TEST_F(LetterCase, DeleteWithWildcardsTakesEveryMatchingFile) {
  for (const char* name : {"ONE.TXT", "two.txt", "THREE.DOC", "FOUR", "LONGERNAME.TXT"}) {
    writeFile(name, "");
  }
  std::filesystem::create_directory("DIR.TXT");
  FileServices files;
  // Takes ONE.TXT and two.txt. LONGERNAME.TXT has ten characters before the point and is not
  // matched; DIR.TXT matches but is a folder, and folders stay.
  EXPECT_EQ(files.deleteFiles("*.TXT"), 0);
  EXPECT_EQ(entriesOf("."),
            (std::set<std::string>{"THREE.DOC", "FOUR", "LONGERNAME.TXT", "DIR.TXT"}));
  // FOUR goes, so a question mark may also stand for no character at the end of a name. THREE.DOC
  // stays because the pattern has no extension.
  EXPECT_EQ(files.deleteFiles("????????"), 0);
  EXPECT_EQ(entriesOf("."), (std::set<std::string>{"THREE.DOC", "LONGERNAME.TXT", "DIR.TXT"}));
}

TEST_F(LetterCase, RenameFindsTheOldFileInAnyCase) {
  writeFile("MYFILE", "ABC");
  FileServices files;
  EXPECT_EQ(files.renameFile("myfile", "NEWNAME"), 0);
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"NEWNAME"});
  EXPECT_EQ(readFile("NEWNAME"), "ABC");
}

// The new name matches an existing file in another case, but that is the file being renamed, so it
// does not count as taken.
TEST_F(LetterCase, RenameMayChangeOnlyTheCase) {
  writeFile("MYFILE", "ABC");
  FileServices files;
  EXPECT_EQ(files.renameFile("MYFILE", "MyFile"), 0);
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"MyFile"});
}

// No file is called exactly SECOND, yet "second" already holds that name. A plain rename on a disk
// that tells case apart would leave two files of one name.
TEST_F(LetterCase, RenameNeverReplacesAnotherFile) {
  writeFile("FIRST", "1");
  writeFile("second", "2");
  FileServices files;
  EXPECT_EQ(files.renameFile("FIRST", "SECOND"), kFileAlreadyExists);
  EXPECT_EQ(readFile("FIRST"), "1");
  EXPECT_EQ(readFile("second"), "2");
}

// A folder in the new name moves the file there.
TEST_F(LetterCase, RenameIntoAFolder) {
  writeFile("FILE", "ABC");
  std::filesystem::create_directory("SUB");
  FileServices files;
  EXPECT_EQ(files.renameFile("FILE", "SUB/MOVED"), 0);
  EXPECT_EQ(readFile("SUB/MOVED"), "ABC");
}

}  // namespace
}  // namespace readout
