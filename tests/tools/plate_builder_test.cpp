// The picture program builder: rows at every depth, run-length codes, palettes, the layout around
// them and the pictures it refuses.
#include "tools/builder/plate_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <span>

#include "picture/dos_viewer/viewer_image.h"

#include "tests/support/grey_picture.h"
#include "tests/support/program_file_decoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tools::GreyPicture;

constexpr std::size_t kImage = 64;
// The rows start 0x2960 bytes into the load image, after the header, the palette and the viewer's
// region. Both constants are file offsets.
constexpr std::size_t kRows = kImage + 0x2960;

// Nothing is checked here, so the refusal tests can pass sizes that do not match the pixels.
GreyPicture pictureOf(int width, int height, Bytes pixels) {
  return GreyPicture{width, height, std::move(pixels)};
}

// Needs a file of at least kRows bytes, so call it only after built.ok has been asserted; a
// refused build has an empty file.
Bytes rowsOf(const tools::BuildResult& built) {
  return {built.file.begin() + static_cast<std::ptrdiff_t>(kRows), built.file.end()};
}

Bytes runLength(const Bytes& bytes) {
  Bytes out;
  tools::appendRunLength(bytes, out);
  return out;
}

TEST(PackRow, StoresEachDepthAsTheViewerReadsIt) {
  // Ten pixels: a row narrower than two bytes of bits, so the last byte is part-filled.
  const Bytes grey = {0, 127, 128, 255, 85, 170, 42, 43, 200, 255};
  struct Case {
    int bits;
    Bytes stored;
  };
  const Case cases[] = {
      {8, grey},
      // Lit from half grey: pixels 2, 3, 5, 8, 9.
      {1, {0b00110100, 0b11000000}},
      // Levels 0..3: 0 1 2 3 1 2 0 1 2 3; plane 0 then plane 1.
      {2, {0b01011001, 0b01000000, 0b00110100, 0b11000000}},
      // Levels 0..7: 0 3 4 7 2 5 1 1 5 7.
      {3, {0b01010111, 0b11000000, 0b01011000, 0b01000000, 0b00110100, 0b11000000}},
      // Levels 0..15: 0 7 8 15 5 10 2 3 12 15.
      {4, {0b01011001, 0b01000000, 0b01010111, 0b01000000,
           0b01011000, 0b11000000, 0b00110100, 0b11000000}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tools_test::packGreyRow(grey, c.bits), c.stored) << c.bits << " bits";
  }
}

TEST(RunLength, CodesRunsLiteralsAndHighValues) {
  struct Case {
    const char* what;
    Bytes plain;
    Bytes coded;
  };
  // A byte from C0h up is a count, C0h plus 1 to 63, and the value follows it. A plain value in
  // that range would be read as a count, so even a single one is written as a run of 1: C1h C0h.
  // Longer runs are split at 63, so 130 zeros become 63 + 63 + 4, and the one byte left over from
  // 64 is a literal if it is below C0h.
  const Case cases[] = {
      {"literals", {1, 2, 3}, {1, 2, 3}},
      {"a run", {5, 5, 5, 5}, {0xC4, 5}},
      {"a single high value", {0xC0}, {0xC1, 0xC0}},
      {"high values side by side", {0xBF, 0xC0, 0xFF}, {0xBF, 0xC1, 0xC0, 0xC1, 0xFF}},
      {"a run of 63", Bytes(63, 7), {0xFF, 7}},
      {"a run of 64", Bytes(64, 7), {0xFF, 7, 7}},
      {"a high run of 64", Bytes(64, 0xE0), {0xFF, 0xE0, 0xC1, 0xE0}},
      {"a run of 130", Bytes(130, 0), {0xFF, 0, 0xFF, 0, 0xC4, 0}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(runLength(c.plain), c.coded) << c.what;
}

TEST(RunLength, EncodesEachPlaneRowOnItsOwn) {
  // 16 white pixels at 2 bits: each plane row is FF FF, and a run never joins two of them.
  const auto built = tools::buildPictureProgram(pictureOf(16, 2, Bytes(32, 255)), {2, true});
  ASSERT_TRUE(built.ok) << built.error;
  // Two rows of two planes make four runs of 2. Runs that crossed the plane rows would give the
  // single pair C8h FFh instead.
  EXPECT_EQ(rowsOf(built), (Bytes{0xC2, 0xFF, 0xC2, 0xFF, 0xC2, 0xFF, 0xC2, 0xFF}));
}

// Builds and decodes again at each depth, with and without run-length codes. The seed is fixed, so
// a failure repeats with the same pictures.
TEST(BuildPictureProgram, RowsDecodeToTheQuantisedPicture) {
  std::mt19937 random(1234);
  // The widths lie around a byte's eight pixels, where the planes' last byte is part-filled or
  // just full, and 70 lets an 8-bit row hold a run longer than 63.
  const int widths[] = {1, 7, 8, 9, 70};
  for (const int bits : {1, 2, 3, 4, 8}) {
    for (const bool rle : {false, true}) {
      for (const int width : widths) {
        const int height = 5;
        Bytes grey(static_cast<std::size_t>(width * height));
        // Runs of random length and value, with values from C0h, so both codes occur.
        for (std::size_t i = 0; i < grey.size();) {
          const auto value = static_cast<std::uint8_t>(random() & 0xFF);
          // Runs are 1 to 70 pixels long and go on from one row into the next, so the encoder also
          // meets equal bytes on both sides of a row's end.
          for (std::size_t n = random() % 70 + 1; n > 0 && i < grey.size(); --n) grey[i++] = value;
        }
        const auto built = tools::buildPictureProgram(pictureOf(width, height, grey), {bits, rle});
        ASSERT_TRUE(built.ok) << built.error;
        const auto pixels = tools_test::decodePixels(built.file);
        ASSERT_TRUE(pixels.has_value()) << bits << " bits, width " << width;
        Bytes expected;
        // The file holds levels and not the original greys, so the decoded pixels are compared
        // with the quantised ones.
        for (const std::uint8_t g : grey) expected.push_back(tools::quantise(g, bits));
        EXPECT_EQ(*pixels, expected) << bits << " bits, rle " << rle << ", width " << width;
        EXPECT_EQ(tools_test::word(built.file, kImage + 19), rle ? 2 : 1);
        // Below 8 bits this field is the length of one plane's row, not of all planes together: 9
        // pixels need 2 bytes at each of those depths.
        EXPECT_EQ(tools_test::word(built.file, kImage + 15), bits == 8 ? width : (width + 7) / 8);
      }
    }
  }
}

TEST(GreyPalette, SpreadsTheLevelsOverTheEntriesUsed) {
  struct Case {
    int bits;
    Bytes levels;  // of the entries used; every other entry is black
  };
  // Level i of n is i * 255 / (n - 1), rounded to the nearest: at 3 bits entry 2 is 510 / 7 =
  // 72.9, stored as 73. One bit uses no entries, so its whole palette is black.
  const Case cases[] = {
      {1, {}},
      {2, {0, 85, 170, 255}},
      {3, {0, 36, 73, 109, 146, 182, 219, 255}},
      {4, {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255}},
  };
  for (const Case& c : cases) {
    const Bytes palette = tools::greyPalette(c.bits);
    ASSERT_EQ(palette.size(), 768u);
    for (std::size_t entry = 0; entry < 256; ++entry) {
      const std::uint8_t level = entry < c.levels.size() ? c.levels[entry] : 0;
      for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(palette[entry * 3 + k], level) << c.bits << " bits, entry " << entry;
      }
    }
  }
  const Bytes ramp = tools::greyPalette(8);
  for (std::size_t entry = 0; entry < 256; ++entry) EXPECT_EQ(ramp[entry * 3 + 1], entry);
}

TEST(BuildPictureProgram, HeaderFieldsFollowThePicture) {
  const auto built = tools::buildPictureProgram(pictureOf(300, 2, Bytes(600, 9)), {4, true});
  ASSERT_TRUE(built.ok) << built.error;
  const Bytes& file = built.file;
  EXPECT_EQ(tools_test::word(file, 2), file.size() % 512);
  // The page count is rounded up, so a part-filled last page counts as one. When the size is a
  // multiple of 512 the field at offset 2 is 0, which stands for a full last page.
  EXPECT_EQ(tools_test::word(file, 4), (file.size() + 511) / 512);
  EXPECT_EQ(tools_test::word(file, kImage + 11), 300);
  EXPECT_EQ(tools_test::word(file, kImage + 13), 2);
  EXPECT_EQ(tools_test::word(file, kImage + 17), 4);
  EXPECT_EQ(file[kImage + 0x36 + 15 * 3], 255);  // the 16th entry is white
}

TEST(BuildPictureProgram, CarriesTheAssembledViewer) {
  const auto built = tools::buildPictureProgram(pictureOf(1, 1, {0}), {8, false});
  ASSERT_TRUE(built.ok);
  const Bytes& file = built.file;
  const std::span<const std::uint8_t> viewer = picture::dosViewerImage();
  ASSERT_EQ(viewer.size(), 0x2760u);
  // The builder's entry jump is the one the viewer was assembled with, and lands on its start.
  EXPECT_EQ(Bytes(file.begin() + kImage, file.begin() + kImage + 3), (Bytes{0xE9, 0x9A, 0x14}));
  EXPECT_EQ(Bytes(viewer.begin(), viewer.begin() + 3), (Bytes{0xE9, 0x9A, 0x14}));
  // The whole region is the viewer's, byte for byte; the stack after it is zero.
  for (std::size_t at = 0x0336; at < 0x2760; ++at) {
    ASSERT_EQ(file[kImage + at], viewer[at]) << "image offset " << at;
  }
  for (std::size_t at = 0x2760; at < 0x2960; ++at) ASSERT_EQ(file[kImage + at], 0) << "image offset " << at;
  // The BIOS's buffers, the row table and the working palette are zero in the file.
  for (std::size_t at = 0x0400; at < 0x10C0; ++at) ASSERT_EQ(file[kImage + at], 0) << "image offset " << at;
  EXPECT_GT(picture::dosViewerBytesUsed(), 0x0640 - 0x0336);
  EXPECT_LE(picture::dosViewerBytesUsed(), 0x2760 - 0x0336);
}

TEST(BuildPictureProgram, RefusesWhatCannotBeAPictureProgram) {
  struct Case {
    const char* what;
    GreyPicture picture;
    int bits;
  };
  // Each case breaks one rule and keeps the others, so a refusal can only come from the rule it
  // names. The 32768-pixel row, for example, comes with all its pixels.
  const Case cases[] = {
      {"depth 5", pictureOf(1, 1, {0}), 5},
      {"depth 0", pictureOf(1, 1, {0}), 0},
      {"no width", pictureOf(0, 1, {}), 8},
      {"no height", pictureOf(1, 0, {}), 8},
      {"too wide", pictureOf(32768, 1, Bytes(32768)), 8},
      {"pixels missing", pictureOf(2, 2, {1, 2, 3}), 8},
      // 1000 by 620 bytes of rows cannot sit below the display memory.
      {"too large for memory", pictureOf(1000, 620, Bytes(620000)), 8},
  };
  for (const Case& c : cases) {
    const auto built = tools::buildPictureProgram(c.picture, {c.bits, false});
    EXPECT_FALSE(built.ok) << c.what;
    EXPECT_FALSE(built.error.empty()) << c.what;
    // A refusal leaves no partly built file behind for a caller to write out.
    EXPECT_TRUE(built.file.empty()) << c.what;
  }
}

TEST(BuildPictureProgram, TakesTheLargestPicturesThatFit) {
  // 32767 on a side is allowed where the rows fit: as one bit per pixel, or as run-length rows.
  const auto wide = tools::buildPictureProgram(pictureOf(32767, 1, Bytes(32767, 200)), {8, false});
  EXPECT_TRUE(wide.ok) << wide.error;
  const auto tall = tools::buildPictureProgram(pictureOf(8, 32767, Bytes(8 * 32767, 255)), {1, false});
  EXPECT_TRUE(tall.ok) << tall.error;
  // Each row of 600 equal pixels takes ten runs, 9 * 63 + 33, so 20 bytes, and the 600000 pixels
  // shrink to about 20000 bytes of rows.
  const auto flat = tools::buildPictureProgram(pictureOf(600, 1000, Bytes(600000, 3)), {8, true});
  EXPECT_TRUE(flat.ok) << flat.error;
  EXPECT_LE(flat.file.size() - 64, tools::kMaxImageBytes);
  // Stored plainly, this is 10592 + 600000 = 610592 bytes of image. It is only 20 rows shorter
  // than the picture refused above, so the two tests hold the limit from both sides.
  const auto big = tools::buildPictureProgram(pictureOf(1000, 600, Bytes(600000, 3)), {8, false});
  EXPECT_TRUE(big.ok) << big.error;
}

}  // namespace
