// plate, PLATE1 and PLATE2 as a user starts them without a window: bad files and settings,
// keys from standard input, exit codes and the snapshot of the screen.
#include <gtest/gtest.h>

#include "grey_picture.h"
#include "png_file.h"
#include "run_program.h"

namespace {

using tools_test::ProgramCall;
using tools_test::runProgram;

ProgramCall quietCall(std::vector<std::string> args) {
  ProgramCall call;
  call.args = std::move(args);
  call.setEnv = {{"PLATE_DISPLAY", "none"}, {"PLATE_CLOCK", "fast"}};
  return call;
}

TEST(PlateRun, RefusesFilesThatAreNotProgramsWithoutCrashing) {
  tools_test::TempDir dir;
  const auto plate1 = tools_test::readAll(tools_test::binPath("PLATE1.EXE"));
  const std::string whole(plate1.begin(), plate1.end());
  tools_test::writeAll(dir.file("text.exe"), "this is not a program at all, just words\n");
  tools_test::writeAll(dir.file("empty.exe"), "");
  tools_test::writeAll(dir.file("cut.exe"), whole.substr(0, 5000));
  tools_test::writeAll(dir.file("headonly.exe"), whole.substr(0, 64));
  const char* cases[] = {"text.exe", "empty.exe", "cut.exe", "headonly.exe", "missing.exe", ""};
  for (const char* name : cases) {
    const auto run = runProgram(quietCall({tools_test::binPath("plate"), dir.file(name)}));
    EXPECT_EQ(run.exitCode, 127) << name << ": " << run.errors;
    EXPECT_EQ(run.signal, 0) << name;
    EXPECT_EQ(run.errors.rfind("plate: ", 0), 0u) << name << ": " << run.errors;
    EXPECT_TRUE(run.output.empty()) << name;
  }
  const auto bare = runProgram(quietCall({tools_test::binPath("plate")}));
  EXPECT_NE(bare.exitCode, 0);
  EXPECT_NE(bare.errors.find("usage"), std::string::npos);
}

TEST(PlateRun, RefusesUnknownSettings) {
  const std::pair<const char*, const char*> cases[] = {
      {"PLATE_MACHINE", "pcjr"}, {"PLATE_DISPLAY", "tv"}, {"PLATE_CLOCK", "slow"}};
  for (const auto& [name, value] : cases) {
    auto call = quietCall({tools_test::binPath("PLATE1")});
    call.setEnv.emplace_back(name, value);
    const auto run = runProgram(call);
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_NE(run.errors.find(std::string("PLATE1: ") + name), std::string::npos) << run.errors;
  }
}

TEST(PlateRun, ExitCodeIsTheKeyFromStandardInput) {
  struct Case {
    std::string input;
    bool closed;
    int exitCode;
  };
  const Case cases[] = {
      {"A", false, 65}, {"\n", false, 13}, {"\x1b", false, 27}, {"", false, 27}, {"", true, 27},
  };
  for (const Case& c : cases) {
    auto call = quietCall({tools_test::binPath("PLATE2")});
    call.input = c.input;
    call.closeInput = c.closed;
    const auto run = runProgram(call);
    EXPECT_EQ(run.exitCode, c.exitCode) << "input of " << c.input.size() << " bytes";
    EXPECT_TRUE(run.output.empty()) << run.output;
  }
}

TEST(PlateRun, VersionAndMessagesGoToStandardOutput) {
  const auto version = runProgram(quietCall({tools_test::binPath("PLATE1"), "/VER"}));
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_NE(version.output.find("number of the software in this picture is 1.5."), std::string::npos);
  const auto unsuitable = runProgram(quietCall({tools_test::binPath("PLATE1"), "/CGA"}));
  EXPECT_EQ(unsuitable.exitCode, 2);
  EXPECT_EQ(unsuitable.output, "Inappropriate video card.\r\n");
}

// What the screen shows of a grey level: the DAC keeps six bits of it.
std::uint8_t shown(std::uint8_t grey) {
  const int c = grey >> 2;
  return static_cast<std::uint8_t>((c << 2) | (c >> 4));
}

TEST(PlateRun, SnapshotIsThePictureAtTheModesResolution) {
  struct Case {
    const char* program;
    const char* picture;
    const char* machine;
    std::vector<std::string> switches;
    int width, height;
  };
  const Case cases[] = {
      {"PLATE1", "plate1.pgm", "vesa", {}, 640, 480},
      {"PLATE2", "plate2.pgm", "vesa-gran4k", {"/FAD"}, 640, 480},
      {"PLATE1", "plate1.pgm", "vga", {}, 320, 200},
      {"PLATE2", "plate2.pgm", "vesa", {"/VGA", "/W01"}, 320, 200},
      {"PLATE1", "plate1.pgm", "vesa", {"/W00"}, 640, 480},  // no wait: the picture all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " on " + c.machine);
    tools_test::TempDir dir;
    const std::string png = dir.file("screen.png");
    std::vector<std::string> args = {tools_test::binPath(c.program)};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    auto call = quietCall(args);
    call.setEnv.emplace_back("PLATE_MACHINE", c.machine);
    call.setEnv.emplace_back("PLATE_SNAPSHOT", png);
    call.closeInput = true;
    const auto run = runProgram(call);
    EXPECT_EQ(run.exitCode, c.switches.empty() || c.switches[0] == "/FAD" ? 27 : 0) << run.errors;
    EXPECT_TRUE(run.errors.empty()) << run.errors;

    const auto image = tools_test::readPng(png);
    ASSERT_TRUE(image.ok);
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    const auto bytes = tools_test::readAll(std::string(SOURCE_DIR) + "/pictures/" + c.picture);
    const auto picture = tools_test::readGreyPicture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(picture.ok);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const bool inside = x < picture.picture.width && y < picture.picture.height;
        const std::uint8_t grey =
            inside ? shown(picture.picture.pixels[static_cast<std::size_t>(y * picture.picture.width + x)]) : 0;
        for (int k = 0; k < 3; ++k) {
          if (image.rgb[static_cast<std::size_t>((y * c.width + x) * 3 + k)] != grey) ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PlateRun, SnapshotThatCannotBeWrittenIsReported) {
  auto call = quietCall({tools_test::binPath("PLATE2")});
  call.setEnv.emplace_back("PLATE_SNAPSHOT", "/nonexistent-folder/screen.png");
  call.closeInput = true;
  const auto run = runProgram(call);
  EXPECT_EQ(run.exitCode, 127);
  EXPECT_NE(run.errors.find("PLATE2: no snapshot written"), std::string::npos) << run.errors;
}

}  // namespace
