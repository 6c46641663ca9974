// The image readers: every kind and depth read to the same RGB, damaged or lying files refused
// with a message, and no more of a stream read than the picture uses.
#include <gtest/gtest.h>
#include <png.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>

#include "image_files.h"
#include "tools/images/image_reader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tools_test::pngFile;

tools::ImageResult read(const std::string& file, const tools::ReadLimits& limits = {}) {
  return tools::readImage(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), limits);
}

// Two pixels, (200, 100, 50) and (0, 255, 10), in each kind of file.
const Bytes kPixels = {200, 100, 50, 0, 255, 10};

TEST(ReadImage, EveryKindAndDepthGivesTheSamePixels) {
  struct Case {
    const char* what;
    std::string file;
    Bytes rgb;
    int tolerance;
  };
  const Case cases[] = {
      {"PNG RGB", pngFile(2, 1, PNG_COLOR_TYPE_RGB, 8, kPixels), kPixels, 0},
      {"interlaced PNG", pngFile(2, 1, PNG_COLOR_TYPE_RGB, 8, kPixels, true), kPixels, 0},
      {"PNG 16-bit RGB",
       pngFile(2, 1, PNG_COLOR_TYPE_RGB, 16, {200, 0x7F, 100, 0x80, 50, 0, 0, 0, 0xFF, 0xFF, 10, 0}),
       kPixels, 0},
      // Alpha 128 of 255 over black halves the colour (rounded); alpha 0 leaves black.
      {"PNG RGBA", pngFile(2, 1, PNG_COLOR_TYPE_RGBA, 8, {200, 100, 50, 128, 0, 255, 10, 0}),
       {100, 50, 25, 0, 0, 0}, 0},
      {"PNG 16-bit grey and alpha",
       pngFile(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0xFF, 0xFF, 0x80, 0x00, 0x40, 0x00, 0xFF, 0xFF}),
       {128, 128, 128, 64, 64, 64}, 1},
      {"PNG 2-bit grey", pngFile(2, 1, PNG_COLOR_TYPE_GRAY, 2, {0b11010000}),
       {255, 255, 255, 85, 85, 85}, 0},
      {"PPM", tools_test::ppmFile(2, 1, kPixels), kPixels, 0},
      {"PPM 16-bit", "P6 2 1 65535\n" + std::string("\xC8\xC8\x64\x64\x32\x32\x00\x00\xFF\xFF\x0A\x0A", 12),
       kPixels, 0},
      {"PGM maxval 15", std::string("P5 2 1 15\n\x0F\x05", 12), {255, 255, 255, 85, 85, 85}, 0},
      // JPEG is lossy: a flat 16 by 16 picture comes back within a few levels.
      {"JPEG", tools_test::jpegFile(16, 16, tools_test::blocks(16, 16, {0xC86432}, 1), 95),
       Bytes(16 * 16 * 3, 0), 4},
      {"progressive JPEG",
       tools_test::jpegFile(16, 16, tools_test::blocks(16, 16, {0xC86432}, 1), 95, true),
       Bytes(16 * 16 * 3, 0), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = read(c.file);
    ASSERT_TRUE(result.ok) << result.error;
    Bytes expected = c.rgb;
    if (std::string(c.what).find("JPEG") != std::string::npos) {
      for (std::size_t i = 0; i < expected.size(); i += 3) {
        expected[i] = 200, expected[i + 1] = 100, expected[i + 2] = 50;
      }
    }
    ASSERT_EQ(result.image.rgb.size(), expected.size());
    EXPECT_EQ(result.image.pixelCount() * 3, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(result.image.rgb[i], expected[i], c.tolerance) << "sample " << i;
    }
  }
  EXPECT_TRUE(read(std::string("P5 2 1 255\n\x10\xF0", 13)).image.grey);
  EXPECT_FALSE(read(tools_test::ppmFile(2, 1, kPixels)).image.grey);
}

std::string withByteChanged(std::string file, std::size_t at) {
  file[at] = static_cast<char>(file[at] ^ 0x55);
  return file;
}

TEST(ReadImage, RefusesTruncatedLyingAndForeignFiles) {
  const std::string png = pngFile(64, 64, PNG_COLOR_TYPE_RGB, 8, tools_test::gradient(64, 64));
  const std::string interlaced =
      pngFile(64, 64, PNG_COLOR_TYPE_RGB, 8, tools_test::gradient(64, 64), true);
  const std::string jpeg = tools_test::jpegFile(64, 64, tools_test::gradient(64, 64), 90);
  const std::string ppm = tools_test::ppmFile(64, 64, tools_test::gradient(64, 64));
  // A PNG whose header claims a larger picture than its data holds (its CRC made right).
  std::string tallPng = png;
  tallPng[22] = 0x10;  // height 64 -> 4160: the rows run out
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(&tallPng[12]), 17));
  for (int k = 0; k < 4; ++k) tallPng[29 + k] = static_cast<char>(crc >> (24 - 8 * k));
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"words", "just some words\n"},
      {"zeros", std::string(4096, '\0')},
      {"PNG cut in its data", png.substr(0, png.size() / 2)},
      {"interlaced PNG cut in its data", interlaced.substr(0, interlaced.size() / 2)},
      {"PNG signature only", png.substr(0, 8)},
      {"PNG with a damaged header", withByteChanged(png, 18)},
      {"PNG taller than its data", tallPng},
      {"JPEG cut in its data", jpeg.substr(0, jpeg.size() / 2)},
      {"JPEG start only", jpeg.substr(0, 3)},
      {"PPM cut in its rows", ppm.substr(0, ppm.size() - 1)},
      {"PPM without maxval", "P6 2 2\n"},
      {"plain-text PGM", "P2 1 1 255\n7\n"},
      {"bitmap", "P4 8 1\n\x01"},
      {"PGM of no pixels", "P5 0 4 255\n"},
      {"sample above maxval", std::string("P5 1 1 15\n\x10", 11)},
      {"PGM too wide to read", "P5 40000 1 255\n"},
      {"PGM of too many pixels", "P5 16384 16384 255\n"},
  };
  for (const auto& [what, file] : cases) {
    const auto result = read(file);
    EXPECT_FALSE(result.ok) << what;
    EXPECT_FALSE(result.error.empty()) << what;
  }
}

TEST(ReadImage, AskedSizeIsCheckedBeforeAnyPixelAndJpegDecodesAtTwiceTheSizeNeeded) {
  const std::string jpeg = tools_test::jpegFile(400, 300, tools_test::gradient(400, 300), 90);
  tools::ReadLimits limits;
  std::vector<tools::ImageSize> asked;
  limits.refuse = [&asked](tools::ImageSize size) {
    asked.push_back(size);
    return size.width > 300 ? std::string("too wide") : std::string();
  };
  // The PGM below has a header only: refused by its size, not as truncated.
  for (const std::string& file : {jpeg, std::string("P5 400 300 255\n")}) {
    const auto result = read(file, limits);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "too wide");
  }
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].width, 400);
  EXPECT_EQ(asked[0].height, 300);

  // The smallest eighth that keeps twice the size needed each way, or all of it where that
  // eighth would be above a half.
  const struct {
    int neededWidth, neededHeight;
    int width, height;
  } scales[] = {
      {45, 30, 100, 75},    // 2/8
      {90, 60, 200, 150},   // 4/8
      {90, 80, 400, 300},   // 5/8 would do: the whole picture
      {200, 150, 400, 300}, // the whole picture is needed
      {10, 70, 200, 150},   // the height decides
  };
  for (const auto& c : scales) {
    tools::ReadLimits needs;
    needs.needed = [&c](tools::ImageSize) { return tools::ImageSize{c.neededWidth, c.neededHeight}; };
    const auto decoded = read(jpeg, needs);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.image.width, c.width) << c.neededWidth << " by " << c.neededHeight;
    EXPECT_EQ(decoded.image.height, c.height) << c.neededWidth << " by " << c.neededHeight;
  }
}

// A pipe whose writer stays open: a reader that wanted more than the picture would fail on
// the empty non-blocking pipe instead of finishing.
TEST(ReadImage, ReadsAStreamOnlyAsFarAsThePicture) {
  const std::string files[] = {
      std::string("P5 2 2 255\n\x01\x02\x03\x04", 15),
      pngFile(8, 8, PNG_COLOR_TYPE_RGB, 8, tools_test::gradient(8, 8)),
      tools_test::jpegFile(8, 8, tools_test::gradient(8, 8), 90),
  };
  for (const std::string& file : files) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    ASSERT_EQ(::write(ends[1], file.data(), file.size()), static_cast<ssize_t>(file.size()));
    tools::ByteSource source(ends[0]);
    const auto result = tools::readImage(source);
    EXPECT_TRUE(result.ok) << result.error;
    ::close(ends[0]);
    ::close(ends[1]);
  }
}

}  // namespace
