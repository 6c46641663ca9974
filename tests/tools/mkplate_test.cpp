// The PGM reader and mkplate as a user runs it: good images, and bad ones that must leave no
// output file behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/grey_picture.h"
#include "tests/support/run_program.h"
#include "tools/builder/plate_builder.h"

namespace {

using namespace std::string_literals;
using tools_test::ProgramCall;
using tools_test::runProgram;

// Checks the grey picture reader on byte strings in memory, then mkplate as a separate process
// working on files in a temporary directory. parse hands a string's bytes to the reader, and the
// first two tests look only at what it accepts, scales or refuses. The mkplate tests judge a run
// by its exit code, its error text and the files it leaves. The last one joins both halves: the
// picture from parse goes to the builder, whose bytes mkplate's output must equal.
tools_test::GreyResult parse(const std::string& text) {
  return tools_test::readGreyPicture(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(GreyPgm, ReadsHeadersWithCommentsAndScalesLevels) {
  struct Case {
    const char* what;
    std::string file;
    int width, height;
    std::vector<std::uint8_t> pixels;
  };
  // Levels are scaled to 0..255 by the header's maxval, so 7 of 15 becomes 7 * 255 / 15 = 119.
  // Rows with a zero pixel need the s suffix: a string made from a plain literal would end at that
  // byte and lose the pixels after it.
  const Case cases[] = {
      {"plain", std::string("P5 2 1 255 ") + "\x10\xF0", 2, 1, {0x10, 0xF0}},
      {"comments", std::string("P5\n# made by hand\n2 # w\n1\n#x\n255\n") + "\x01\x02", 2, 1, {1, 2}},
      {"maxval 15", "P5 3 1 15\n\x00\x0F\x07"s, 3, 1, {0, 255, 119}},
      {"maxval 1", "P5 2 1 1\n\x01\x00"s, 2, 1, {255, 0}},
      // The first pixel is a blank byte: only one blank ends the header.
      {"blank first pixel", std::string("P5 2 1 255\n") + "\x20\x0A", 2, 1, {0x20, 0x0A}},
      {"data after the image", std::string("P5 1 1 255\n") + "\x05" + "more", 1, 1, {5}},
  };
  for (const Case& c : cases) {
    const auto result = parse(c.file);
    ASSERT_TRUE(result.ok) << c.what << ": " << result.error;
    EXPECT_EQ(result.picture.width, c.width) << c.what;
    EXPECT_EQ(result.picture.height, c.height) << c.what;
    EXPECT_EQ(result.picture.pixels, c.pixels) << c.what;
  }
}

TEST(GreyPgm, RefusesWhatIsNotABinaryPgm) {
  // Each file should fail for its own reason alone. The 32768-wide one therefore carries all its
  // pixels, so that it can't be refused as truncated, and the maxval 0 one keeps its single zero
  // pixel through the s suffix. The tall one's height has twenty digits, more than 64 bits hold.
  const std::pair<const char*, std::string> cases[] = {
      {"not a PGM", "hello"},
      {"empty", ""},
      {"plain PGM", "P2 1 1 255\n7\n"},
      {"colour", "P6 1 1 255\nabc"},
      {"truncated pixels", std::string("P5 4 4 255\n") + "abc"},
      {"truncated header", "P5 4 4"},
      {"no width", "P5\n# only a comment"},
      {"zero size", "P5 0 1 255\n"},
      {"too wide", std::string("P5 32768 1 255\n") + std::string(32768, 'a')},
      {"absurdly tall", "P5 1 99999999999999999999 255\n"},
      {"maxval 0", "P5 1 1 0\n\x00"s},
      {"level above maxval", std::string("P5 1 1 15\n") + "\x10"},
  };
  for (const auto& [what, file] : cases) {
    const auto result = parse(file);
    EXPECT_FALSE(result.ok) << what;
    EXPECT_FALSE(result.error.empty()) << what;
  }
}

std::string pgm(int width, int height, char fill) {
  return "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
         std::string(static_cast<std::size_t>(width * height), fill);
}

TEST(Mkplate, RefusesBadInputWithAMessageAndNoOutput) {
  tools_test::TempDir dir;
  // A sound picture for the option cases, so that only the options can be the cause of their
  // refusal.
  const std::string good = dir.file("good.pgm");
  tools_test::writeAll(good, pgm(4, 4, 'x'));
  tools_test::writeAll(dir.file("text.pgm"), "just some words\n");
  tools_test::writeAll(dir.file("plain.pgm"), "P2 1 1 255\n7\n");
  tools_test::writeAll(dir.file("deep.pgm"), "P5 1 1 65535\n\x01");  // half a 16-bit sample
  // The header takes 13 of the 100 bytes, which leaves 87 of the 1600 pixels.
  tools_test::writeAll(dir.file("cut.pgm"), pgm(40, 40, 'x').substr(0, 100));
  tools_test::writeAll(dir.file("huge.pgm"), pgm(1000, 700, 'x'));  // 700,000 bytes of rows

  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"not a PGM", {dir.file("text.pgm")}},
      {"P2", {dir.file("plain.pgm")}},
      {"16-bit cut short", {dir.file("deep.pgm")}},
      {"truncated", {dir.file("cut.pgm")}},
      {"too large for memory", {dir.file("huge.pgm")}},
      {"missing", {dir.file("nothing.pgm")}},
      {"a directory", {dir.path()}},
      {"depth 5", {"--bits", "5", good}},
      {"depth missing", {good, "--bits"}},
      {"unknown option", {"--colour", good}},
  };
  for (const Case& c : cases) {
    const std::string output = dir.file("OUT.EXE");
    ProgramCall call;
    call.args = {tools_test::binPath("mkplate")};
    call.args.insert(call.args.end(), c.args.begin(), c.args.end());
    // With --bits last, an output name added here would stand where the depth belongs, and the
    // case would test a bad depth instead of a missing one.
    if (c.args.back() != "--bits") call.args.push_back(output);
    const auto run = runProgram(call);
    EXPECT_NE(run.exitCode, 0) << c.what;
    // A refusal has to be an ordinary exit with a message; a process ended by a signal doesn't
    // count as one.
    EXPECT_EQ(run.signal, 0) << c.what;
    EXPECT_NE(run.errors.find("mkplate: "), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_FALSE(tools_test::fileExists(output)) << c.what;
  }
  // Nothing of a temporary file stays behind either.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  // The six inputs written above: good, text, plain, deep, cut and huge.
  EXPECT_EQ(files, 6u);
}

TEST(Mkplate, WritesTheBuildersFileForEachDepth) {
  tools_test::TempDir dir;
  std::string picture = "P5\n# a ramp\n23 3\n255\n";
  // 69 pixels climb from 0 to 68 * 255 / 68 = 255, about 3.75 a step. A row of 23 pixels fills no
  // whole number of bytes at 1, 2, 3 or 4 bits, so the ends of rows are tested too.
  for (int i = 0; i < 23 * 3; ++i) picture.push_back(static_cast<char>(i * 255 / 68));
  tools_test::writeAll(dir.file("ramp.pgm"), picture);
  const auto parsed = parse(picture);
  ASSERT_TRUE(parsed.ok);
  for (const int bits : {1, 2, 3, 4, 8}) {
    for (const bool rle : {false, true}) {
      ProgramCall call;
      call.args = {tools_test::binPath("mkplate"), "--bits", std::to_string(bits)};
      if (rle) call.args.push_back("--rle");
      if (bits == 1) call.args.push_back("--threshold");  // the builder's own hard cut
      call.args.push_back(dir.file("ramp.pgm"));
      call.args.push_back(dir.file("RAMP.EXE"));
      const auto run = runProgram(call);
      ASSERT_EQ(run.exitCode, 0) << run.errors;
      EXPECT_TRUE(run.errors.empty());
      // Built from the same bytes mkplate read, with the same depth and rle, so any difference
      // comes from the command line program's own reading, options or writing.
      const auto expected = tools::buildPictureProgram(parsed.picture, {bits, rle});
      const auto written = tools_test::readAll(dir.file("RAMP.EXE"));
      EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), expected.file)
          << bits << " bits, rle " << rle;
    }
  }
}

}  // namespace
