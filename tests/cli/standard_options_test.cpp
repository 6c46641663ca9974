// Every program of the package answers --help and --version as GNU tools do, and a command line it
// cannot take with exit code 2.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

using tools_test::binPath;
using tools_test::ProgramCall;
using tools_test::ProgramRun;
using tools_test::runProgram;

struct ProgramCase {
  const char* program;
  const char* usageStart;  // how its --help begins
  bool takesOptions;       // PLATE1 and PLATE2 read every other command line as DOS switches
};

constexpr ProgramCase kPrograms[] = {
    {.program = "VEXLOR", .usageStart = "usage: VEXLOR", .takesOptions = true},
    {.program = "readout", .usageStart = "Usage: readout", .takesOptions = true},
    {.program = "PLATE1", .usageStart = "usage: PLATE1", .takesOptions = false},
    {.program = "PLATE2", .usageStart = "usage: PLATE2", .takesOptions = false},
    {.program = "plate", .usageStart = "usage: plate", .takesOptions = true},
    {.program = "mkplate", .usageStart = "usage: mkplate", .takesOptions = true},
};

class StandardOptions : public testing::TestWithParam<ProgramCase> {
 protected:
  ProgramRun run(const std::string& arg) {
    ProgramCall call;
    call.args = {binPath(GetParam().program), arg};
    call.closeInput = true;
    call.timeoutSeconds = 30;
    return runProgram(call);
  }
};

TEST_P(StandardOptions, HelpGoesToStandardOutputAndSucceeds) {
  const ProgramRun help = run("--help");
  EXPECT_EQ(help.exitCode, 0) << help.errors;
  EXPECT_EQ(help.output.rfind(GetParam().usageStart, 0), 0u) << help.output;
  EXPECT_EQ(help.errors, "");
}

TEST_P(StandardOptions, VersionNamesTheProgramThePackageAndTheLicence) {
  const ProgramRun version = run("--version");
  EXPECT_EQ(version.exitCode, 0) << version.errors;
  EXPECT_EQ(version.output.rfind(std::string(GetParam().program) + " (plates-and-readout) ", 0), 0u)
      << version.output;
  EXPECT_NE(version.output.find("MIT licence"), std::string::npos) << version.output;
}

TEST_P(StandardOptions, AnUnknownOptionIsAUsageErrorWhereOptionsAreTaken) {
  const ProgramRun bad = run("--no-such-option");
  if (!GetParam().takesOptions) {
    // A DOS program: stray text among the switches is the program's own to pass over (here the
    // picture shows and its wait ends on the closed input's Escape).
    EXPECT_NE(bad.exitCode, 2);
    return;
  }
  EXPECT_EQ(bad.exitCode, 2) << bad.errors;
  EXPECT_EQ(bad.output, "");
  EXPECT_NE(bad.errors.find(GetParam().program), std::string::npos) << bad.errors;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, StandardOptions, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramCase>& row) {
                           return std::string(row.param.program);
                         });

}  // namespace
