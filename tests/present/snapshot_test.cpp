// The snapshot holds the picture as the user saw it at its fullest: between the fade-in and the
// fade-out, whether the program waits for a key, for a time or not at all; a run that never shows
// graphics writes none and says so.
#include <gtest/gtest.h>

#include "tests/support/png_file.h"
#include "tests/support/run_program.h"
#include "tools/session.h"

namespace {

int runWithSnapshot(const std::vector<std::string>& args, const std::string& png) {
  present::Settings settings;
  settings.machine.clock = pc::ClockMode::Fast;
  settings.display = present::DisplayChoice::None;
  settings.snapshotPath = png;
  present::SessionOptions options;
  options.programName = "PLATE1";
  options.settings = settings;
  options.keyInput = -1;  // no keys: a key wait ends as Escape
  return present::runPictureProgram(tools_test::readAll(tools_test::binPath("PLATE1.EXE")), args,
                                    options);
}

TEST(Snapshot, IsThePictureAtItsFullestWhateverTheWait) {
  tools_test::TempDir dir;
  ASSERT_EQ(runWithSnapshot({}, dir.file("plain.png")), 27);
  const tools_test::RgbImage plain = tools_test::readPng(dir.file("plain.png"));
  ASSERT_TRUE(plain.ok);
  long lit = 0;
  for (std::uint8_t v : plain.rgb) lit += v > 64;
  ASSERT_GT(lit, static_cast<long>(plain.rgb.size() / 4));  // a picture, not a black screen
  for (const std::vector<std::string>& switches :
       {std::vector<std::string>{"/FAD", "/W00"}, {"/FAD", "/W01"}, {"/FAD"}, {"/W00"}}) {
    SCOPED_TRACE(switches[0] + (switches.size() > 1 ? " " + switches[1] : ""));
    const std::string png = dir.file("faded.png");
    runWithSnapshot(switches, png);
    const tools_test::RgbImage seen = tools_test::readPng(png);
    ASSERT_TRUE(seen.ok);
    EXPECT_EQ(seen.rgb, plain.rgb);
  }
}

TEST(Snapshot, NoneForARunThatNeverShowsGraphics) {
  tools_test::TempDir dir;
  const std::string png = dir.file("text.png");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(runWithSnapshot({"/VER"}, png), 0);
  testing::internal::GetCapturedStdout();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(tools_test::fileExists(png));
  EXPECT_NE(errors.find("PLATE1: no snapshot written: the program never showed a picture"),
            std::string::npos)
      << errors;
}

}  // namespace
