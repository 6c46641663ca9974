// Running a child program: which program starts, with what, and the terminal handed over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "readout/console/child_command.h"
#include "readout/console/command_lookup.h"
#include "readout/console/console.h"
#include "readout/console/display.h"
#include "readout/console/errors.h"
#include "readout/console/files.h"
#include "tests/console/files_test_dir.h"
#include "tests/support/scripted_keys.h"

namespace readout {
namespace {

// Keeps calls of different kinds in one list, so that a test can check their order. An urgent
// update is recorded with an exclamation mark.
class RecordingDisplay : public Display {
 public:
  void update(const ScreenModel&, bool urgent) override {
    events.push_back(urgent ? "update!" : "update");
  }
  void bell() override {}
  void suspend() override { events.push_back("suspend"); }
  void resume() override { events.push_back("resume"); }
  std::vector<std::string> events;
};

// Puts an environment variable back as it was when the test ends. The environment belongs to the
// whole process, so a change left behind would reach later tests. The name is kept as a pointer
// and must outlive the object, as a string literal does.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    // The value is copied because a later setenv may invalidate the pointer from getenv. An empty
    // optional means the variable was not set, which differs from being set to an empty text.
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() {
    if (value_) {
      ::setenv(name_, value_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps over a newer value.
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> value_;
};

class ChildProgram : public testing::TempDirTest {
 protected:
  // The execute permission matters: the command lookup passes over files without it.
  static void script(const std::string& path, const std::string& body) {
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
  }
  std::string absolute(const std::string& name) const { return (dir_ / name).string(); }

  // Being members, these save both variables before the test body runs and restore them after it,
  // even when an assertion leaves the body early.
  SavedVariable comspec_{"COMSPEC"};
  SavedVariable path_{"PATH"};
  ScriptedKeys keys;
  RecordingDisplay display;
  Console console{keys, display};
  FileServices files;
};

TEST_F(ChildProgram, CommandProcessorFromComspecGetsSlashCAndTheLine) {
  // Each argument is printed in its own brackets on its own line, so an argument split in two or
  // joined to another shows in ARGS.
  script("PROC", "printf '[%s]\\n' \"$@\" > \"" + absolute("ARGS") + "\"");
  ::setenv("COMSPEC", absolute("PROC").c_str(), 1);
  EXPECT_EQ(files.runChild("ZEPHLO", console), 0);
  EXPECT_EQ(readFile("ARGS"), "[/C]\n[ZEPHLO]\n");
  // Guards the index below, and asks for at least one event before the display is suspended.
  // Nothing may be shown between suspend and resume, while the child has the terminal.
  ASSERT_GE(display.events.size(), 3u);
  EXPECT_EQ(display.events[display.events.size() - 2], "suspend");
  EXPECT_EQ(display.events.back(), "resume");
}

TEST_F(ChildProgram, LineReachesComspecAsOneArgumentUntouched) {
  script("PROC", "printf '[%s]\\n' \"$@\" > \"" + absolute("ARGS") + "\"");
  ::setenv("COMSPEC", absolute("PROC").c_str(), 1);
  // Had a shell read this line, it would have split it at the semicolon and created HACKED.
  EXPECT_EQ(files.runChild("A B; touch HACKED $(x)", console), 0);
  EXPECT_EQ(readFile("ARGS"), "[/C]\n[A B; touch HACKED $(x)]\n");
  EXPECT_FALSE(exists("HACKED"));
}

TEST_F(ChildProgram, CurrentFolderIsSearchedBeforePath) {
  ::unsetenv("COMSPEC");
  std::filesystem::create_directory("ELSEWHERE");
  script("ZEPHLO", "echo here > \"" + absolute("RAN") + "\"");
  // Both scripts write to the same file, so its content tells which of them ran.
  script("ELSEWHERE/ZEPHLO", "echo elsewhere > \"" + absolute("RAN") + "\"");
  ::setenv("PATH", (absolute("ELSEWHERE") + ":/usr/bin:/bin").c_str(), 1);
  EXPECT_EQ(files.runChild("ZEPHLO", console), 0);
  EXPECT_EQ(readFile("RAN"), "here\n");
}

TEST_F(ChildProgram, ChildResultIsIgnored) {
  ::unsetenv("COMSPEC");
  script("ZEPHLO", "exit 7");
  EXPECT_EQ(files.runChild("ZEPHLO", console), 0);
}

// Our command processor finds nothing: it says so where the caller's screen was and waits for a
// whole key (both halves of one without a character code), starting nothing; not an error.
TEST_F(ChildProgram, MissingCommandIsReportedUntilAKey) {
  ::unsetenv("COMSPEC");
  ::setenv("PATH", "/nonexistent", 1);
  keys.press(0x3B);  // F1
  keys.type("n");
  EXPECT_EQ(files.runChild("ZEPHLO", console), 0);
  // With start position 0, rfind can only match at the beginning of the row, so the blanks that
  // fill the row don't matter.
  EXPECT_EQ(console.screen().rowText(1).rfind("Bad command or file name ", 0), 0u);
  EXPECT_EQ(console.screen().rowText(2).rfind("Press any key to continue . . . ", 0), 0u);
  EXPECT_EQ(keys.remaining(), 1u);
  EXPECT_EQ(std::count(display.events.begin(), display.events.end(), "suspend"), 0);
}

TEST_F(ChildProgram, MissingCommandProcessorIsIllegalFunctionCall) {
  ::setenv("COMSPEC", absolute("NO_SUCH_PROCESSOR").c_str(), 1);
  EXPECT_EQ(files.runChild("ZEPHLO", console), kIllegalFunctionCall);
  // The display must come back even when the child could not be started, or the caller would be
  // left without a screen.
  EXPECT_EQ(display.events.back(), "resume");
}

TEST_F(ChildProgram, OpenFileIsNotHandedToTheChild) {
  ::unsetenv("COMSPEC");
  writeFile("INPUT", "ABC");
  ASSERT_EQ(files.openForInput("INPUT"), 0);
  // On Linux, /proc/$$/fd lists the descriptors open in the script's own shell as links to their
  // files, so an inherited INPUT would appear by name.
  script("ZEPHLO", "ls -l /proc/$$/fd > \"" + absolute("FDS") + "\"");
  EXPECT_EQ(files.runChild("ZEPHLO", console), 0);
  EXPECT_EQ(readFile("FDS").find("INPUT"), std::string::npos) << readFile("FDS");
}

struct LookupCase {
  const char* label;
  std::vector<std::string> executables;  // in the current folder, or in PATH/ when so named
  std::vector<std::string> plainFiles;   // not executable
  const char* found;                     // "" for none
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.label; }

// The folder decides first, then the kind of name (bare, EXE, COM, BAT), and last the spelling. So
// zephlo.exe in the current folder wins over a bare ZEPHLO in PATH, while in one folder a bare
// zephlo wins over ZEPHLO.EXE. Cases with two spellings of one name need a file system that tells
// them apart.
const LookupCase kLookupCases[] = {
    {"exact_name", {"ZEPHLO"}, {}, "./ZEPHLO"},
    {"small_letters", {"zephlo"}, {}, "./zephlo"},
    {"program_extension", {"ZEPHLO.EXE"}, {}, "./ZEPHLO.EXE"},
    {"extension_in_any_case", {"Zephlo.exe"}, {}, "./Zephlo.exe"},
    {"batch_file", {"zephlo.bat"}, {}, "./zephlo.bat"},
    {"bare_name_before_extensions", {"ZEPHLO.EXE", "zephlo"}, {}, "./zephlo"},
    {"exe_before_com_before_bat", {"ZEPHLO.BAT", "ZEPHLO.COM", "ZEPHLO.EXE"}, {}, "./ZEPHLO.EXE"},
    {"com_before_bat", {"ZEPHLO.BAT", "ZEPHLO.COM"}, {}, "./ZEPHLO.COM"},
    {"exact_spelling_before_another_case", {"ZEPHLO", "Zephlo"}, {}, "./ZEPHLO"},
    {"current_folder_before_path", {"zephlo.exe", "PATH/ZEPHLO"}, {}, "./zephlo.exe"},
    {"then_the_path", {"PATH/Zephlo.Exe"}, {}, "PATH/Zephlo.Exe"},
    {"not_executable", {}, {"ZEPHLO.EXE"}, ""},
    {"other_extension", {"ZEPHLO.TXT", "ZEPHLOX"}, {}, ""},
};

class CommandLookup : public testing::TempDirTest,
                      public ::testing::WithParamInterface<LookupCase> {};

TEST_P(CommandLookup, FindsTheCommandAsDosWould) {
  std::filesystem::create_directory("PATH");
  for (const std::string& name : GetParam().executables) {
    writeFile(name, "#!/bin/sh\n");
    ::chmod(name.c_str(), 0755);
  }
  for (const std::string& name : GetParam().plainFiles) writeFile(name, "#!/bin/sh\n");
  // The empty entry before the colon stands for the current folder, which is why matches there
  // begin with "./".
  const std::optional<std::string> found = findDosCommand("ZEPHLO", ":PATH");
  EXPECT_EQ(found.value_or(""), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Files, CommandLookup, ::testing::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& each) {
                           // The label becomes part of the test's name, so it must be unique and
                           // made of letters, digits and underscores.
                           return std::string(each.param.label);
                         });

TEST_F(ChildProgram, ZephloRunsAsAProgramFileInAnyCase) {
  ::unsetenv("COMSPEC");
  script("zephlo.exe", "echo \"$0 $*\" > \"" + absolute("RAN") + "\"");
  EXPECT_EQ(files.runChild("ZEPHLO", console), 0);
  // The script prints its own path, a blank and its arguments. There are none, so the line ends in
  // that blank.
  EXPECT_EQ(readFile("RAN"), absolute("zephlo.exe") + " \n");
}

TEST(ChildCommand, ShellGetsCurrentFolderFirstInPath) {
  // The command's name is replaced by the quoted path where it was found, while its arguments stay
  // as typed. The current folder goes in front of the given path.
  const ChildCommand withPath = childCommandFor("true 1", nullptr, "/usr/bin:/bin", "/home/ann");
  EXPECT_EQ(withPath.program, "/bin/sh");
  EXPECT_EQ(withPath.arguments, (std::vector<std::string>{"sh", "-c", "'/usr/bin/true' 1"}));
  EXPECT_EQ(withPath.path, "/home/ann:/usr/bin:/bin");
  EXPECT_FALSE(withPath.notFound);

  // An empty COMSPEC counts as none, and a null path is replaced by a default one.
  const ChildCommand emptyComspec = childCommandFor("ZEPHLO", "", nullptr, "/home/ann");
  EXPECT_EQ(emptyComspec.path, "/home/ann:/usr/local/bin:/usr/bin:/bin");
  EXPECT_TRUE(emptyComspec.notFound);  // no ZEPHLO in /home/ann or the default path

  // With COMSPEC set there is no lookup: the processor gets the line whole, notFound stays false
  // and the path is left alone.
  const ChildCommand comspec = childCommandFor("ZEPHLO", "/opt/proc", "/bin", "/home/ann");
  EXPECT_EQ(comspec.program, "/opt/proc");
  EXPECT_EQ(comspec.arguments, (std::vector<std::string>{"/opt/proc", "/C", "ZEPHLO"}));
  EXPECT_FALSE(comspec.path.has_value());
}

}  // namespace
}  // namespace readout
