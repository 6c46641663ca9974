// PLATE1.EXE and PLATE2.EXE as built, field by field.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/grey_picture.h"
#include "tests/support/program_file_decoder.h"
#include "tests/support/run_program.h"
#include "tools/builder/plate_builder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tools_test::word;

// Holds the two built picture programs to their expected layout: a 64-byte MZ header, 0x2960 bytes
// of loaded image with the picture header, palette and stack, then the rows at one byte a pixel.
// Each test walks kPlates and loads the files afresh, so the tests can run in any order.
struct Plate {
  const char* file;
  const char* picture;
  std::uint16_t width, height, lastPageBytes, pages;
};

// The last two numbers follow from the file size in 512-byte pages. PLATE1 has 64 + 10592 + 434 *
// 510 = 231996 bytes, which is 453 full pages and 60 bytes, so 454 pages; a new picture size
// changes both.
constexpr Plate kPlates[] = {
    {"PLATE1.EXE", "plate1.pgm", 434, 510, 60, 454},
    {"PLATE2.EXE", "plate2.pgm", 282, 466, 244, 278},
};

Bytes load(const std::string& path) {
  const auto bytes = tools_test::readAll(path);
  return {bytes.begin(), bytes.end()};
}

TEST(PictureFiles, MzHeaderFieldByField) {
  for (const Plate& plate : kPlates) {
    SCOPED_TRACE(plate.file);
    const Bytes file = load(tools_test::binPath(plate.file));
    ASSERT_EQ(file.size(), 64u + 0x2960u + std::size_t{plate.width} * plate.height);
    EXPECT_EQ(file[0], 'M');
    EXPECT_EQ(file[1], 'Z');
    // SS 0x0276 and SP 0x0200 put the top of the stack at 0x2760 + 0x200 = 0x2960, just where the
    // rows begin.
    const std::pair<std::size_t, std::uint16_t> fields[] = {
        {2, plate.lastPageBytes}, {4, plate.pages}, {6, 0},       {8, 4},   {10, 0},
        {12, 0xFFFF},             {14, 0x0276},     {16, 0x0200}, {18, 0},  {20, 0},
        {22, 0},                  {24, 0x40},       {26, 0},
    };
    for (const auto& [at, value] : fields) EXPECT_EQ(word(file, at), value) << "offset " << at;
    for (std::size_t at = 28; at < 64; ++at) EXPECT_EQ(file[at], 0) << "offset " << at;
  }
}

TEST(PictureFiles, PictureHeaderFieldByField) {
  constexpr std::size_t image = 64;
  for (const Plate& plate : kPlates) {
    SCOPED_TRACE(plate.file);
    const Bytes file = load(tools_test::binPath(plate.file));
    ASSERT_GT(file.size(), image + 0x2960);
    EXPECT_EQ(file[image], 0xE9);
    // The jump counts from the byte after its three, so it lands at image offset 0x149D, beyond
    // the palette.
    EXPECT_EQ(word(file, image + 1), 0x149A);
    const std::pair<std::size_t, std::uint16_t> fields[] = {
        {3, 0xA7CE},  {5, 1},           {7, 5},           {9, 0x295F}, {11, plate.width},
        {13, plate.height}, {15, plate.width}, {17, 8}, {19, 1},
    };
    for (const auto& [at, value] : fields) {
      EXPECT_EQ(word(file, image + at), value) << "image offset " << at;
    }
    for (std::size_t at = 21; at < 29; ++at) EXPECT_EQ(file[image + at], 0) << "reserved " << at;
    // One byte more than is copied, so the text is terminated even when the field is full.
    char creator[26] = {};
    std::memcpy(creator, &file[image + 29], 25);
    EXPECT_STREQ(creator, "ImagoLithoCraft 7.0");
    // The string comparison stops at the first zero; this covers the rest of the field after the
    // 19 characters.
    for (std::size_t at = 29 + 19; at < 54; ++at) EXPECT_EQ(file[image + at], 0) << "creator " << at;
    for (std::size_t entry = 0; entry < 256; ++entry) {
      for (std::size_t c = 0; c < 3; ++c) {
        ASSERT_EQ(file[image + 54 + entry * 3 + c], entry) << "palette entry " << entry;
      }
    }
    for (std::size_t at = 0x2760; at < 0x2960; ++at) ASSERT_EQ(file[image + at], 0) << "stack " << at;
  }
}

TEST(PictureFiles, RowsAreThePicturesGreyLevels) {
  for (const Plate& plate : kPlates) {
    SCOPED_TRACE(plate.file);
    const Bytes file = load(tools_test::binPath(plate.file));
    const Bytes pgm = load(std::string(SOURCE_DIR) + "/pictures/" + plate.picture);
    const auto picture = tools_test::readGreyPicture(pgm);
    ASSERT_TRUE(picture.ok) << picture.error;
    // The pixels are compared as one flat list, which alone wouldn't show a different shape with
    // the same total.
    ASSERT_EQ(picture.picture.width, plate.width);
    ASSERT_EQ(picture.picture.height, plate.height);
    EXPECT_EQ(tools_test::decodePixels(file), picture.picture.pixels);
    // The whole grey range is there, so the fades show.
    bool seen[256] = {};
    for (const std::uint8_t g : picture.picture.pixels) seen[g] = true;
    EXPECT_TRUE(seen[0] && seen[255]);
  }
}

}  // namespace
