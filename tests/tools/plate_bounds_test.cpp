// plate with input that has no end, or no bounds: a device, huge files, a run-length stream that
// never finishes a row. Each run must end promptly with its own result.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "picture/records/image_layout.h"
#include "tests/support/run_program.h"
#include "tools/builder/plate_builder.h"

namespace {

using tools_test::runProgram;

constexpr std::uintmax_t kHugeFileBytes = std::uintmax_t{4} << 30;  // sparse: no disk space

tools_test::ProgramRun runPlate(const std::string& file) {
  tools_test::ProgramCall call;
  call.args = {tools_test::binPath("plate"), file};
  call.setEnv = {{"PLATE_DISPLAY", "none"}, {"PLATE_CLOCK", "fast"}};
  call.closeInput = true;  // a key wait ends at once, as Escape
  call.timeoutSeconds = 30;
  return runProgram(call);
}

std::string bytesOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void putWord(std::string& file, std::size_t at, std::size_t word) {
  file[at] = static_cast<char>(word & 0xFF);
  file[at + 1] = static_cast<char>((word >> 8) & 0xFF);
}

// The MZ size fields for a file of `size` bytes.
void setMzSize(std::string& file, std::size_t size) {
  putWord(file, 2, size % 512);
  putWord(file, 4, (size + 511) / 512);
}

std::string smallProgram(bool runLength) {
  tools::GreyPicture picture{.width = 320, .height = 200, .pixels = std::vector<std::uint8_t>(320 * 200, 0x40)};
  const auto built = tools::buildPictureProgram(picture, {.bitsPerPixel = 8, .runLength = runLength});
  EXPECT_TRUE(built.ok) << built.error;
  return bytesOf(built.file);
}

TEST(PlateBounds, EndlessOrHugeInputIsRefusedFromItsStart) {
  tools_test::TempDir dir;
  // Zeros, four gigabytes of them.
  const std::string zeros = dir.file("zeros.exe");
  tools_test::writeAll(zeros, "");
  std::filesystem::resize_file(zeros, kHugeFileBytes);
  // An MZ header whose size fields claim 32 MB of load image.
  std::string claims = smallProgram(false).substr(0, 64);
  putWord(claims, 2, 0);
  putWord(claims, 4, 0xFFFF);
  const std::string big = dir.file("big.exe");
  tools_test::writeAll(big, claims);
  std::filesystem::resize_file(big, kHugeFileBytes);

  const struct {
    std::string file;
    const char* says;
  } cases[] = {{"/dev/zero", "no MZ signature"},
               {zeros, "no MZ signature"},
               {big, "program too big to fit in memory"}};
  for (const auto& c : cases) {
    const auto run = runPlate(c.file);
    EXPECT_EQ(run.exitCode, 127) << c.file << ": " << run.errors;
    EXPECT_EQ(run.errors.rfind("plate: ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
}

TEST(PlateBounds, BytesPastTheProgramAreNotRead) {
  tools_test::TempDir dir;
  const std::string tailed = dir.file("tailed.exe");
  tools_test::writeAll(tailed, smallProgram(true));
  std::filesystem::resize_file(tailed, kHugeFileBytes);
  const auto run = runPlate(tailed);
  EXPECT_EQ(run.exitCode, 27) << run.errors;
  EXPECT_TRUE(run.errors.empty()) << run.errors;
}

// Rows of empty runs (C0h C0h) only, more than a segment of them: without a bound the second row
// walks its segment round for ever (the first wraps to the image's start and ends there).
TEST(PlateBounds, RowsThatNeverEndStillEndThePicture) {
  tools_test::TempDir dir;
  std::string program = smallProgram(true);
  program.resize(picture::kMzHeaderBytes + picture::kRowsOffset);
  program.append(0x12000, '\xC0');
  setMzSize(program, program.size());
  const std::string endless = dir.file("endless.exe");
  tools_test::writeAll(endless, program);
  const auto run = runPlate(endless);
  EXPECT_EQ(run.exitCode, 27) << run.errors;
  EXPECT_EQ(run.signal, 0);
}

}  // namespace
