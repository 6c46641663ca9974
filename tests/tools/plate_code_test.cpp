// plate running programs' own code (PLATE_VIEWER=8086) without a window: a .COM told by its
// name, an MZ program, keys from standard input, exit codes, and the processor's one line.
#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace {

using tools_test::ProgramCall;

std::string program(const std::string& name) { return std::string(PROGRAMS_DIR) + "/" + name; }

ProgramCall codeCall(const std::string& file) {
  ProgramCall call;
  call.args = {tools_test::binPath("plate"), file};
  call.setEnv = {{"PLATE_DISPLAY", "none"}, {"PLATE_CLOCK", "fast"}, {"PLATE_VIEWER", "8086"}};
  return call;
}

TEST(PlateCode, RunsComAndMzProgramsWithTheirExitCodes) {
  ProgramCall keys = codeCall(program("keys.com"));
  keys.input = "hi\n";
  const auto typed = tools_test::runProgram(keys);
  // The first key check may come before the keys are read from standard input: Y or N.
  EXPECT_TRUE(typed.output == "Yhi" || typed.output == "Nhi") << typed.output;
  EXPECT_EQ(typed.exitCode, 0x17) << "the scan code of I";
  const auto relocated = tools_test::runProgram(codeCall(program("relocated.exe")));
  EXPECT_EQ(relocated.output, "far and relocated\r\n");
  EXPECT_EQ(relocated.exitCode, 77);
  EXPECT_EQ(relocated.errors, "");
}

TEST(PlateCode, RefusedInstructionEndsWith127AndOneLine) {
  const auto run = tools_test::runProgram(codeCall(program("refused.com")));
  EXPECT_EQ(run.exitCode, 127);
  EXPECT_EQ(run.errors, "plate: the processor stopped at 0800:0103: opcode FE FF\n");
}

TEST(PlateCode, WithoutTheMzSignatureOnlyAComNameRuns) {
  tools_test::TempDir dir;
  tools_test::writeAll(dir.file("hello.exe"), tools_test::readAll(program("dos_calls.com")));
  const auto run = tools_test::runProgram(codeCall(dir.file("hello.exe")));
  EXPECT_EQ(run.exitCode, 127);
  EXPECT_NE(run.errors.find("no MZ signature"), std::string::npos) << run.errors;
  tools_test::writeAll(dir.file("HELLO.COM"), tools_test::readAll(program("dos_calls.com")));
  const auto com = tools_test::runProgram(codeCall(dir.file("HELLO.COM")));
  EXPECT_EQ(com.output, "Hello from DOS!\r\n");
  EXPECT_EQ(com.exitCode, 0x1F);
}

TEST(PlateCode, UnknownViewerIsABadSetting) {
  ProgramCall call = codeCall(program("keys.com"));
  call.setEnv.push_back({"PLATE_VIEWER", "z80"});
  const auto run = tools_test::runProgram(call);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("PLATE_VIEWER=z80"), std::string::npos) << run.errors;
}

}  // namespace
