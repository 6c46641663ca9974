// Starting the index program: ZEPHLO run by name from the current folder, its result ignored,
// the program started again with nothing reset; a command processor that cannot start is an error.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "readout/console/errors.h"
#include "tests/readout/session.h"

namespace readout::testing {
namespace {

class IndexProgram : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    if (const char* comspec = ::getenv("COMSPEC")) savedComspec_ = comspec;
  }
  void TearDown() override {
    if (savedComspec_) ::setenv("COMSPEC", savedComspec_->c_str(), 1);
    else ::unsetenv("COMSPEC");
    Session::TearDown();
  }
  static void placeIndexProgram(const char* name = "ZEPHLO") {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(SOURCE_DIR) / "tests/fixtures/ZEPHLO", name);
    fs::permissions(name, fs::perms::owner_all, fs::perm_options::add);
  }

 private:
  std::optional<std::string> savedComspec_;
};

TEST_F(IndexProgram, RunsZephloAndStartsAgainWithNothingReset) {
  ::unsetenv("COMSPEC");
  placeIndexProgram();
  st().diskfileName = "KEEP";
  st().letterCount = 12;
  prog.trapInstalled = true;
  EXPECT_EQ(startIndexProgram(prog), Point::StartUp);
  EXPECT_EQ(readFile("ZEPHLO.RAN"), "ZEPHLO ran\n");  // it ended with 3, which is not looked at
  EXPECT_EQ(st().diskfileName, "KEEP");
  EXPECT_EQ(st().letterCount, 12);
  EXPECT_TRUE(prog.trapInstalled);
  EXPECT_EQ(prog.errorNumber, 0);
}

// "ZEPHLO.EXE must be on this directory": found as a DOS user names it, in any letter case.
TEST_F(IndexProgram, FindsZephloUnderItsProgramFileName) {
  ::unsetenv("COMSPEC");
  for (const char* name : {"ZEPHLO.EXE", "zephlo"}) {
    placeIndexProgram(name);
    EXPECT_EQ(startIndexProgram(prog), Point::StartUp);
    EXPECT_EQ(readFile("ZEPHLO.RAN"), "ZEPHLO ran\n") << name;
    std::filesystem::remove(name);
    std::filesystem::remove("ZEPHLO.RAN");
  }
}

// The command processor's notice stays until a key; the program itself notices nothing.
TEST_F(IndexProgram, AMissingZephloIsReportedByTheCommandProcessorOnly) {
  ::unsetenv("COMSPEC");
  type(" ");
  EXPECT_EQ(startIndexProgram(prog), Point::StartUp);
  EXPECT_TRUE(onScreen("Bad command or file name"));
  EXPECT_EQ(prog.errorNumber, 0);
  EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(IndexProgram, ACommandProcessorThatCannotStartEndsTheProgram) {
  placeIndexProgram();
  ::setenv("COMSPEC", "/no/such/command/processor", 1);
  type(" ");
  run(Point::IndexProgram);
  EXPECT_EQ(prog.errorNumber, kIllegalFunctionCall);
  EXPECT_TRUE(visitedPoint(Point::FatalError));
  EXPECT_TRUE(onScreen("Illegal function call"));
  EXPECT_TRUE(onScreen("Hit any key to return to system"));
  EXPECT_TRUE(ended());
  EXPECT_FALSE(fileExists("ZEPHLO.RAN"));
}

}  // namespace
}  // namespace readout::testing
