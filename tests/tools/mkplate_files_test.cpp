// mkplate and its files as a user meets them: the input never taken for the output, the output's
// mode kept and a read-only one left alone, what was made said only once it is made, the rows of
// a cut-off program not reported as whole, and a picture that lies about its size under a memory
// limit.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>

#include "image_files.h"
#include "tests/support/run_program.h"

namespace {

using tools_test::ProgramCall;
using tools_test::runProgram;

tools_test::ProgramRun mkplate(std::vector<std::string> args, std::uint64_t addressSpace = 0) {
  ProgramCall call;
  call.args = {tools_test::binPath("mkplate")};
  call.args.insert(call.args.end(), args.begin(), args.end());
  call.addressSpaceLimit = addressSpace;
  return runProgram(call);
}

const std::string kPicture = "P5 2 2 255\n\x01\x02\x03\x04";

mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The input itself, by any name, is never the output: refused before anything is written.
TEST(MkplateFiles, TheInputIsRefusedAsTheOutput) {
  tools_test::TempDir dir;
  const std::string input = dir.file("a.pgm");
  tools_test::writeAll(input, kPicture);
  ASSERT_EQ(::symlink("a.pgm", dir.file("link.exe").c_str()), 0);
  ASSERT_EQ(::link(input.c_str(), dir.file("hard.exe").c_str()), 0);
  for (const std::string& output : {input, dir.file("link.exe"), dir.file("hard.exe"), dir.path() + "/./a.pgm"}) {
    SCOPED_TRACE(output);
    const auto run = mkplate({input, output});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("is the input image itself"), std::string::npos) << run.errors;
    EXPECT_EQ(tools_test::readText(input), kPicture);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.exe")));
}

// The file replaced keeps its mode; one that no one may write is refused (as the shell's `>` and
// cp refuse a file the user may not write; for root, by its mode alone) and left as it was.
TEST(MkplateFiles, TheOutputKeepsItsModeAndAReadOnlyOneIsKept) {
  tools_test::TempDir dir;
  tools_test::writeAll(dir.file("in.pgm"), kPicture);
  for (const mode_t mode : {0755u, 0600u, 0664u}) {
    tools_test::writeAll(dir.file("OUT.EXE"), "old");
    ::chmod(dir.file("OUT.EXE").c_str(), mode);
    const auto run = mkplate({dir.file("in.pgm"), dir.file("OUT.EXE")});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(modeOf(dir.file("OUT.EXE")), mode) << std::oct << mode;
    EXPECT_NE(tools_test::readText(dir.file("OUT.EXE")), "old");
  }
  tools_test::writeAll(dir.file("LOCKED.EXE"), "old");
  ::chmod(dir.file("LOCKED.EXE").c_str(), 0444);
  const auto locked = mkplate({dir.file("in.pgm"), dir.file("LOCKED.EXE")});
  EXPECT_EQ(locked.exitCode, 1);
  EXPECT_EQ(locked.errors, "mkplate: cannot write " + dir.file("LOCKED.EXE") + ": Permission denied\n");
  EXPECT_EQ(tools_test::readText(dir.file("LOCKED.EXE")), "old");
  EXPECT_EQ(modeOf(dir.file("LOCKED.EXE")), 0444u);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 3u) << "a temporary file was left behind";
}

// What --auto chose is said only after the file is written; a failed write says only the error.
TEST(MkplateFiles, TheChoiceIsSaidOnlyOnceTheFileIsWritten) {
  if (!tools_test::fileExists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  tools_test::TempDir dir;
  tools_test::writeAll(dir.file("in.pgm"), kPicture);
  const auto full = mkplate({"--auto", dir.file("in.pgm"), "/dev/full"});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.output, "");
  EXPECT_EQ(full.errors, "mkplate: cannot write /dev/full: No space left on device\n");
  const auto made = mkplate({"--auto", dir.file("in.pgm"), dir.file("OUT.EXE")});
  EXPECT_EQ(made.exitCode, 0);
  EXPECT_EQ(made.output.rfind("mkplate: " + dir.file("OUT.EXE") + ": ", 0), 0u) << made.output;
}

// --info of a program cut short says so, as plate does, and fails.
TEST(MkplateFiles, InfoOfACutOffProgramReportsTheTruncation) {
  tools_test::TempDir dir;
  const auto whole = tools_test::readAll(tools_test::binPath("PLATE1.EXE"));
  ASSERT_GT(whole.size(), 100000u);
  tools_test::writeAll(dir.file("CUT.EXE"), std::string(whole.begin(), whole.begin() + 100000));
  const auto cut = mkplate({"--info", dir.file("CUT.EXE")});
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_EQ(cut.output, "");
  EXPECT_EQ(cut.errors, "mkplate: " + dir.file("CUT.EXE") + ": truncated program file: the MZ header gives " +
                            [&] {
                              std::string n = std::to_string(whole.size());
                              for (int at = static_cast<int>(n.size()) - 3; at > 0; at -= 3)
                                n.insert(static_cast<std::size_t>(at), ",");
                              return n;
                            }() +
                            " bytes, the file has 100,000\n");
  const auto info = mkplate({"--info", tools_test::binPath("PLATE1.EXE")});
  EXPECT_EQ(info.exitCode, 0) << info.errors;
}

// A damaged MZ header is refused by --info as plate refuses it, for the same reason (one reader of
// the header serves both).
TEST(MkplateFiles, InfoRefusesTheHeadersPlateRefuses) {
  struct Damage {
    const char* label;
    std::size_t field;   // the header word changed
    std::uint16_t value;
    const char* reason;  // what both say
  };
  const Damage damages[] = {
      {.label = "a header of no bytes", .field = 8, .value = 0,
       .reason = "malformed MZ header: its header size is 0 bytes"},
      {.label = "a header of 1 MB", .field = 8, .value = 0xFFFF,
       .reason = "malformed MZ header: its header size is 1048560 bytes"},
      {.label = "a relocation table past the header", .field = 24, .value = 60,
       .reason = "malformed MZ header: the relocation table runs past the header"},
      {.label = "no pages", .field = 4, .value = 0, .reason = "malformed MZ header: 0 pages"},
  };
  tools_test::TempDir dir;
  const auto whole = tools_test::readAll(tools_test::binPath("PLATE1.EXE"));
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.label);
    auto program = whole;
    program[d.field] = static_cast<unsigned char>(d.value & 0xFF);
    program[d.field + 1] = static_cast<unsigned char>(d.value >> 8);
    if (d.field == 24) program[6] = 2;  // two relocations, the second's end past the header
    tools_test::writeAll(dir.file("ODD.EXE"), std::string(program.begin(), program.end()));
    const auto info = mkplate({"--info", dir.file("ODD.EXE")});
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_EQ(info.output, "");
    EXPECT_NE(info.errors.find(d.reason), std::string::npos) << info.errors;
    ProgramCall call;
    call.args = {tools_test::binPath("plate"), dir.file("ODD.EXE")};
    call.setEnv = {{"PLATE_DISPLAY", "none"}, {"PLATE_CLOCK", "fast"}};
    const auto run = runProgram(call);
    EXPECT_EQ(run.exitCode, 127);
    EXPECT_NE(run.errors.find(d.reason), std::string::npos) << run.errors;
  }
}

// A PNG of a few bytes whose header claims 8192 by 8192 pixels (the readers' largest picture):
// refused as damaged, and where the reader must hold the whole picture (an interlaced file) the
// memory running out ends mkplate with a message, never an abort.
TEST(MkplateFiles, APictureThatLiesAboutItsSizeUnderAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers take more address space than the limit leaves";
#endif
  tools_test::TempDir dir;
  std::string png = tools_test::pngFile(1, 1, PNG_COLOR_TYPE_RGB, 8, {0, 0, 0});
  constexpr std::size_t kWidth = 16, kHeight = 20, kInterlace = 28, kCrc = 29;
  const auto put32 = [&png](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
  };
  const auto sealHeader = [&] {
    put32(kCrc, static_cast<std::uint32_t>(
                    ::crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  };
  put32(kWidth, 8192);
  put32(kHeight, 8192);
  sealHeader();
  tools_test::writeAll(dir.file("liar.png"), png);
  png[kInterlace] = 1;
  sealHeader();
  tools_test::writeAll(dir.file("interlaced.png"), png);
  constexpr std::uint64_t kLimit = 150000ull * 1024;  // `ulimit -v 150000`
  const struct {
    const char* file;
    const char* says;
  } cases[] = {{"liar.png", "the PNG is damaged"}, {"interlaced.png", "mkplate: out of memory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto run = mkplate({"--fit", "vga", dir.file(c.file), dir.file("OUT.EXE")}, kLimit);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    EXPECT_FALSE(tools_test::fileExists(dir.file("OUT.EXE")));
  }
}

}  // namespace
