// The error numbers of file operations on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "readout/console/errors.h"
#include "readout/console/files.h"
#include "tests/console/files_test_dir.h"
#include "tests/support/file_open.h"

namespace readout {
namespace {

using namespace std::string_literals;

// One operation that must fail. The test runs setUp, locks the readOnly path, and only then calls
// action, which returns the error number to compare.
struct ErrorCase {
  const char* label;
  // What must be there first; a path to make read-only ("" for none).
  std::function<void()> setUp;
  std::string readOnly;
  std::function<int(FileServices&)> action;
  int error;
};

// GoogleTest finds this by its name and prints the label for a failed case, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

void file(const std::string& name, const std::string& bytes = "ABC") {
  testing::TempDirTest::writeFile(name, bytes);
}
void folder(const std::string& name) { std::filesystem::create_directory(name); }
// For cases that need no files. An empty std::function would throw when the test calls it.
void nothing() {}

// Longer than the 255 bytes that common Linux file systems allow for one name.
const std::string kLongName(300, 'N');

// The same obstacle can give different numbers. A read-only file gives kPermissionDenied when
// opened for output but kPathFileAccessError when deleted. A missing last part of a path gives
// kFileNotFound, but a missing folder before it gives kPathNotFound, and so does a plain file used
// as a folder.
const ErrorCase kErrorCases[] = {
    {"input_missing_file", nothing, "", [](FileServices& f) { return f.openForInput("NOSUCH"); },
     kFileNotFound},
    {"input_missing_folder", nothing, "",
     [](FileServices& f) { return f.openForInput("NODIR/FILE"); }, kPathNotFound},
    {"input_path_through_a_file", [] { file("PLAIN"); }, "",
     [](FileServices& f) { return f.openForInput("PLAIN/FILE"); }, kPathNotFound},
    {"input_folder", [] { folder("SUB"); }, "",
     [](FileServices& f) { return f.openForInput("SUB"); }, kPathFileAccessError},
    {"input_empty_name", nothing, "", [](FileServices& f) { return f.openForInput(""); },
     kBadFileName},
    {"input_name_with_nul", [] { file("AB"); }, "",
     [](FileServices& f) { return f.openForInput("AB\0CD"s); }, kBadFileName},
    {"input_name_too_long", nothing, "", [](FileServices& f) { return f.openForInput(kLongName); },
     kBadFileName},
    {"output_missing_folder", nothing, "",
     [](FileServices& f) { return f.openForOutput("NODIR/FILE"); }, kPathNotFound},
    {"output_onto_folder", [] { folder("SUB"); }, "",
     [](FileServices& f) { return f.openForOutput("SUB"); }, kPathFileAccessError},
    {"output_empty_name", nothing, "", [](FileServices& f) { return f.openForOutput(""); },
     kBadFileName},
    {"output_name_too_long", nothing, "",
     [](FileServices& f) { return f.openForOutput(kLongName); }, kBadFileName},
    // Names DOS refuses for a new file, even where the file system would take them.
    {"output_wildcard_name", nothing, "", [](FileServices& f) { return f.openForOutput("A*"); },
     kBadFileName},
    {"output_wildcard_name_of_an_existing_file", [] { file("A?"); }, "",
     [](FileServices& f) { return f.openForOutput("A?"); }, kBadFileName},
    {"output_forbidden_character", nothing, "",
     [](FileServices& f) { return f.openForOutput("SUB/A|B"); }, kBadFileName},
    {"output_read_only_file", [] { file("LOCKED"); }, "LOCKED",
     [](FileServices& f) { return f.openForOutput("LOCKED"); }, kPermissionDenied},
    {"output_read_only_file_other_case", [] { file("LOCKED"); }, "LOCKED",
     [](FileServices& f) { return f.openForOutput("locked"); }, kPermissionDenied},
    // No write permission in its mode: refused by root too, as every program of the package does.
    {"output_file_without_write_permission",
     [] {
       file("LOCKED");
       ::chmod("LOCKED", 0444);
     },
     "", [](FileServices& f) { return f.openForOutput("LOCKED"); }, kPermissionDenied},
    {"output_new_file_in_read_only_folder", [] { folder("RO"); }, "RO",
     [](FileServices& f) { return f.openForOutput("RO/NEW"); }, kPermissionDenied},
    {"output_replacing_read_only_file_in_read_only_folder",
     [] {
       // The old file has to be made here, before the test locks the folder, as nothing can be
       // added to it afterwards.
       folder("RO");
       file("RO/OLD");
       ::chmod("RO/OLD", 0444);
     },
     "RO", [](FileServices& f) { return f.openForOutput("RO/OLD"); }, kPermissionDenied},
    {"delete_missing", nothing, "", [](FileServices& f) { return f.deleteFiles("NOSUCH"); },
     kFileNotFound},
    {"delete_wildcard_no_match", [] { file("A.TXT"); }, "",
     [](FileServices& f) { return f.deleteFiles("*.DOC"); }, kFileNotFound},
    {"delete_folder_is_not_a_file", [] { folder("SUB"); }, "",
     [](FileServices& f) { return f.deleteFiles("SUB"); }, kFileNotFound},
    {"delete_in_missing_folder", nothing, "",
     [](FileServices& f) { return f.deleteFiles("NODIR/FILE"); }, kPathNotFound},
    {"delete_read_only_file", [] { file("LOCKED"); }, "LOCKED",
     [](FileServices& f) { return f.deleteFiles("LOCKED"); }, kPathFileAccessError},
    // No write permission in its mode: a read-only file, not erased or renamed, by root too.
    {"delete_file_without_write_permission",
     [] {
       file("LOCKED");
       ::chmod("LOCKED", 0444);
     },
     "", [](FileServices& f) { return f.deleteFiles("LOCKED"); }, kPathFileAccessError},
    {"delete_wildcard_file_without_write_permission",
     [] {
       // The file does match the pattern, so the answer must be about its permission and not
       // kFileNotFound.
       file("LOCKED");
       ::chmod("LOCKED", 0444);
     },
     "", [](FileServices& f) { return f.deleteFiles("LOCK*"); }, kPathFileAccessError},
    {"rename_file_without_write_permission",
     [] {
       // The new name is free, which leaves the mode of the old file as the reason for the
       // refusal.
       file("LOCKED");
       ::chmod("LOCKED", 0444);
     },
     "", [](FileServices& f) { return f.renameFile("LOCKED", "OPEN"); }, kPathFileAccessError},
    {"delete_in_read_only_folder",
     [] {
       // The file itself stays writable. Erasing removes an entry from the folder, so the lock on
       // the folder is what stops it.
       folder("RO");
       file("RO/FILE");
     },
     "RO", [](FileServices& f) { return f.deleteFiles("RO/FILE"); }, kPathFileAccessError},
    {"delete_wildcard_in_read_only_folder",
     [] {
       // The pattern *.* has to match FILE, a name without a dot, or the result would be
       // kFileNotFound.
       folder("RO");
       file("RO/FILE");
     },
     "RO", [](FileServices& f) { return f.deleteFiles("RO/*.*"); }, kPathFileAccessError},
    {"rename_missing", nothing, "", [](FileServices& f) { return f.renameFile("NOSUCH", "NEW"); },
     kFileNotFound},
    {"rename_onto_existing",
     [] {
       // The POSIX rename call replaces an existing file without a word, so a taken name has to be
       // noticed separately.
       file("OLD");
       file("TAKEN");
     },
     "", [](FileServices& f) { return f.renameFile("OLD", "TAKEN"); }, kFileAlreadyExists},
    {"rename_onto_existing_other_case",
     [] {
       // The new name is compared without regard to case. Where the file system tells cases apart,
       // Taken would otherwise pass as a free name.
       file("OLD");
       file("TAKEN");
     },
     "", [](FileServices& f) { return f.renameFile("OLD", "Taken"); }, kFileAlreadyExists},
    {"rename_onto_itself", [] { file("OLD"); }, "",
     [](FileServices& f) { return f.renameFile("OLD", "OLD"); }, kFileAlreadyExists},
    {"rename_onto_folder",
     [] {
       // A folder takes up a name just as a file does, here too in another case.
       file("OLD");
       folder("SUB");
     },
     "", [](FileServices& f) { return f.renameFile("OLD", "sub"); }, kFileAlreadyExists},
    {"rename_into_missing_folder", [] { file("OLD"); }, "",
     [](FileServices& f) { return f.renameFile("OLD", "NODIR/NEW"); }, kPathNotFound},
    {"rename_from_missing_folder", nothing, "",
     [](FileServices& f) { return f.renameFile("NODIR/OLD", "NEW"); }, kPathNotFound},
    {"rename_to_empty_name", [] { file("OLD"); }, "",
     [](FileServices& f) { return f.renameFile("OLD", ""); }, kBadFileName},
    {"rename_to_name_too_long", [] { file("OLD"); }, "",
     [](FileServices& f) { return f.renameFile("OLD", kLongName); }, kBadFileName},
    {"rename_to_wildcard_name", [] { file("OLD"); }, "",
     [](FileServices& f) { return f.renameFile("OLD", "NEW*"); }, kBadFileName},
    {"rename_in_read_only_folder",
     [] {
       // Renaming in a locked folder gives kIllegalFunctionCall, unlike deleting there, which
       // gives kPathFileAccessError. Both names lie in one folder, so no other obstacle is
       // involved.
       folder("RO");
       file("RO/OLD");
     },
     "RO", [](FileServices& f) { return f.renameFile("RO/OLD", "RO/NEW"); }, kIllegalFunctionCall},
};

class FileErrors : public testing::TempDirTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FileErrors, MapsToErrorNumber) {
  const ErrorCase& c = GetParam();
  c.setUp();
  // Making a path read-only may not be possible on the machine at hand. The case is then skipped,
  // because the operation might succeed and report a false failure.
  if (!c.readOnly.empty() && !makeReadOnly(c.readOnly)) {
    GTEST_SKIP() << "cannot make " << c.readOnly << " read-only here";
  }
  // Taken after setUp, so the case's own files are part of it. Names are compared and not
  // contents: this catches a file created, erased or renamed by an operation that reported an
  // error.
  const auto before = entriesOf(".");
  FileServices files;
  EXPECT_EQ(c.action(files), c.error);
  // A failed open must not leave the object holding a file.
  EXPECT_FALSE(fileOpen(files));
  EXPECT_EQ(entriesOf("."), before) << "a failed operation left the folder changed";
}

INSTANTIATE_TEST_SUITE_P(RealFiles, FileErrors, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& each) {
                           return std::string(each.param.label);
                         });

class RenameAcrossDisks : public testing::TempDirTest {};

TEST_F(RenameAcrossDisks, IsRefusedWithItsOwnNumber) {
  // A rename within one file system can't show this error, so a second one is mounted. That
  // usually needs special rights, hence the skip.
  if (!mountSmallDisk("OTHER", "64k")) GTEST_SKIP() << "cannot mount a second file system here";
  writeFile("OLD", "ABC");
  FileServices files;
  // OTHER exists and NEW is free, so only the step to another file system can be refused.
  EXPECT_EQ(files.renameFile("OLD", "OTHER/NEW"), kRenameAcrossDisks);
  // The file must not be copied across instead: the old one keeps its content and no new one
  // appears.
  EXPECT_EQ(readFile("OLD"), "ABC");
  EXPECT_FALSE(exists("OTHER/NEW"));
}

}  // namespace
}  // namespace readout
