// Fitting sizes to modes, scaling, and reducing colours to a depth's palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "image_files.h"
#include "tools/images/colour_reduction.h"
#include "tools/images/fit_modes.h"
#include "tools/images/image_reader.h"
#include "tools/images/resample.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

tools::RgbImage imageOf(int width, int height, Bytes rgb) {
  tools::RgbImage image;
  image.width = width;
  image.height = height;
  image.rgb = std::move(rgb);
  image.grey = tools::allGrey(image.rgb);
  return image;
}

TEST(FittedSize, KeepsTheShapeOnEachModesPixels) {
  struct Case {
    const char* mode;
    int width, height;      // the picture, in square pixels
    int fitWidth, fitHeight;
  };
  const Case cases[] = {
      {"vesa", 800, 600, 640, 480},  {"vga", 800, 600, 320, 200},  {"ega", 400, 300, 640, 350},
      {"cga", 4000, 3000, 640, 200}, {"hercules", 8, 6, 720, 348},
      // Square pictures: as high as the screen, and 3/4 of its width on the display.
      {"vesa", 100, 100, 480, 480},  {"vga", 100, 100, 240, 200},  {"ega", 100, 100, 480, 350},
      {"cga", 100, 100, 480, 200},   {"hercules", 100, 100, 540, 348},
      // Twice as wide as high: the whole width, two thirds of the height.
      {"vesa", 200, 100, 640, 320},  {"cga", 200, 100, 640, 133},
      // A line stays at least one pixel high.
      {"vga", 30000, 1, 320, 1},
  };
  for (const Case& c : cases) {
    const tools::FitMode* mode = tools::findFitMode(c.mode);
    ASSERT_NE(mode, nullptr);
    const tools::ImageSize size = tools::fittedSize({c.width, c.height}, *mode);
    EXPECT_EQ(size.width, c.fitWidth) << c.mode << " " << c.width << "x" << c.height;
    EXPECT_EQ(size.height, c.fitHeight) << c.mode << " " << c.width << "x" << c.height;
  }
  EXPECT_EQ(tools::findFitMode("svga"), nullptr);
}

TEST(Resize, KeepsFlatColoursAndTheMeanOfAGradient) {
  const tools::RgbImage flat = imageOf(7, 5, tools_test::blocks(7, 5, {0x4080C0}, 1));
  for (const tools::ImageSize size : {tools::ImageSize{3, 2}, tools::ImageSize{40, 31}, tools::ImageSize{7, 5}}) {
    const tools::RgbImage scaled = tools::resize(flat, size);
    ASSERT_EQ(scaled.rgb.size(), static_cast<std::size_t>(size.width * size.height * 3));
    EXPECT_EQ(scaled.rgb, tools_test::blocks(size.width, size.height, {0x4080C0}, 1));
  }
  const tools::RgbImage ramp = imageOf(400, 300, tools_test::gradient(400, 300));
  const tools::RgbImage small = tools::resize(ramp, {100, 75});
  double before = 0, after = 0;
  for (const std::uint8_t v : ramp.rgb) before += v;
  for (const std::uint8_t v : small.rgb) after += v;
  EXPECT_NEAR(after / static_cast<double>(small.rgb.size()), before / static_cast<double>(ramp.rgb.size()), 1.0);
  // The same size is the same picture.
  EXPECT_EQ(tools::resize(ramp, {400, 300}).rgb, ramp.rgb);
}

TEST(EgaLevel, CutsWhereTheViewersEgaPaletteLoadDoes) {
  const std::pair<int, int> cases[] = {{0, 0},      {51, 0},      {52, 0x55}, {119, 0x55},
                                       {120, 0xAA}, {187, 0xAA}, {188, 0xFF}, {255, 0xFF}};
  for (const auto& [component, level] : cases) {
    EXPECT_EQ(tools::egaLevel(static_cast<std::uint8_t>(component)), level) << component;
  }
}

TEST(ReduceColours, PalettesForEachDepth) {
  const tools::RgbImage colour = imageOf(64, 48, tools_test::gradient(64, 48));
  for (const int bits : {2, 3, 4, 8}) {
    for (const bool dither : {false, true}) {
      SCOPED_TRACE(std::to_string(bits) + " bits" + (dither ? ", dithered" : ""));
      const auto reduced = tools::reduceColours(colour, {.bitsPerPixel = bits, .dither = dither});
      ASSERT_TRUE(reduced.ok) << reduced.error;
      const auto& palette = reduced.picture.palette;
      ASSERT_EQ(palette.size(), 768u);
      std::set<int> used(reduced.picture.pixels.begin(), reduced.picture.pixels.end());
      EXPECT_LT(*used.rbegin(), 1 << bits);
      // Entry 0 is the darkest colour, the one the screen has around the picture.
      const auto level = [&palette](int i) {
        const auto* c = &palette[static_cast<std::size_t>(i * 3)];
        return 299 * c[0] + 587 * c[1] + 114 * c[2];
      };
      for (const int i : used) EXPECT_LE(level(0), level(i));
      for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint8_t c = palette[i];
        if (bits <= 4) {
          EXPECT_EQ(tools::egaLevel(c), c) << "entry " << i / 3;  // an EGA colour
        } else {
          EXPECT_EQ((c >> 2 << 2) | (c >> 6), c) << "entry " << i / 3;  // what the DAC shows
        }
      }
    }
  }
  // Grey pictures, and --grey, keep the grey ramp; 1 bit has no palette.
  const tools::RgbImage grey = imageOf(4, 1, {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255});
  const struct {
    const tools::RgbImage* image;
    tools::ReduceOptions options;
    Bytes pixels;
  } cases[] = {
      {.image = &grey, .options = {.bitsPerPixel = 8}, .pixels = {0, 85, 170, 255}},
      {.image = &grey, .options = {.bitsPerPixel = 2}, .pixels = {0, 1, 2, 3}},
      {.image = &grey, .options = {.bitsPerPixel = 1, .threshold = true}, .pixels = {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    const auto reduced = tools::reduceColours(*c.image, c.options);
    ASSERT_TRUE(reduced.ok);
    EXPECT_EQ(reduced.picture.pixels, c.pixels);
    EXPECT_EQ(reduced.picture.palette, tools::greyPalette(c.options.bitsPerPixel));
  }
  const auto forced = tools::reduceColours(colour, {.bitsPerPixel = 8, .grey = true});
  EXPECT_EQ(forced.picture.palette, tools::greyPalette(8));
  EXPECT_EQ(forced.picture.pixels[0], tools::luminance(&colour.rgb[0]));
}

double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double squares = 0;
  for (std::size_t i = 0; i < a.size(); ++i) squares += (a[i] - b[i]) * (a[i] - b[i]);
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / squares);
}

// Each pixel's grey as the screen shows it: through the EGA's palette registers (four levels), or
// through the DAC's top six bits at 8 bits, widened back.
std::vector<std::uint8_t> shownGreys(const tools::IndexedPicture& picture, bool ega) {
  std::vector<std::uint8_t> shown;
  for (const std::uint8_t index : picture.pixels) {
    const std::uint8_t stored = picture.palette[index * 3u];
    shown.push_back(ega ? tools::egaLevel(stored) : static_cast<std::uint8_t>((stored & 0xFC) | (stored >> 6)));
  }
  return shown;
}

// A box blur of `radius`, as an eye at a distance sees diffused pixels.
std::vector<std::uint8_t> blurred(const std::vector<std::uint8_t>& grey, int width, int height, int radius) {
  std::vector<std::uint8_t> out(grey.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int sum = 0, count = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int sx = std::clamp(x + dx, 0, width - 1), sy = std::clamp(y + dy, 0, height - 1);
          sum += grey[static_cast<std::size_t>(sy * width + sx)];
          ++count;
        }
      out[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>((sum + count / 2) / count);
    }
  }
  return out;
}

// A grey gradient with --dither is diffused against the greys the screen shows: the EGA's four
// (the grey ramp's 16 entries fall on those), the DAC's 64 at 8 bits. Seen from a distance (a
// blur), it keeps the gradient; diffused towards levels the card merges, it shows the bands.
TEST(ReduceColours, GreysAreDiffusedAgainstTheLevelsTheScreenShows) {
  struct Case {
    const char* label;
    int width, height, bits;
    bool ega;
    double leastBlurredPsnr;  // dB
  };
  const Case cases[] = {
      {"the EGA's four greys", 640, 350, 4, true, 38},
      {"the DAC's 64 levels", 640, 480, 8, false, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes rgb;
    std::vector<std::uint8_t> source;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const auto level = static_cast<std::uint8_t>(x * 255 / (c.width - 1));
        source.push_back(level);
        rgb.insert(rgb.end(), 3, level);
      }
    const tools::RgbImage image = imageOf(c.width, c.height, rgb);
    ASSERT_TRUE(image.grey);
    const auto plain = tools::reduceColours(image, {.bitsPerPixel = c.bits, .egaPalette = c.ega});
    const auto dithered =
        tools::reduceColours(image, {.bitsPerPixel = c.bits, .dither = true, .egaPalette = c.ega});
    ASSERT_TRUE(plain.ok && dithered.ok);
    if (c.ega) {
      for (const std::uint8_t component : dithered.picture.palette)
        EXPECT_EQ(tools::egaLevel(component), component);  // what the EGA shows
    }
    const auto target = blurred(source, c.width, c.height, 3);
    const double withDither = psnr(blurred(shownGreys(dithered.picture, c.ega), c.width, c.height, 3), target);
    const double without = psnr(blurred(shownGreys(plain.picture, c.ega), c.width, c.height, 3), target);
    EXPECT_GT(withDither, c.leastBlurredPsnr) << withDither << " dB, " << without << " dB without --dither";
    EXPECT_GT(withDither, without + 3) << withDither << " dB, " << without << " dB without --dither";
  }
}

// A JPEG a little larger than the screen, fitted, keeps the detail that the same pixels fitted
// from a PNG keep: it is not decoded at a reduced DCT scale first.
TEST(FitToMode, AJpegKeepsTheDetailOfTheSamePixels) {
  constexpr int kWidth = 640, kHeight = 480;
  // Detail a screen shows: blocks of colour with sharp edges, and strokes a few pixels wide.
  std::vector<std::uint8_t> rgb(kWidth * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = &rgb[static_cast<std::size_t>((y * kWidth + x) * 3)];
      const int block = (x / 20) * 7 + (y / 20) * 13;
      const bool stroke = (x + 2 * y) % 40 < 4 || (x % 50 < 3 && y % 100 < 60);
      p[0] = stroke ? 250 : static_cast<std::uint8_t>((block * 37) % 200 + 30);
      p[1] = stroke ? 250 : static_cast<std::uint8_t>((block * 53) % 200 + 30);
      p[2] = stroke ? 240 : static_cast<std::uint8_t>((block * 29) % 200 + 30);
    }
  }
  const std::string jpeg = tools_test::jpegFile(kWidth, kHeight, rgb, 92);
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size());
  const tools::FitMode& vga = *tools::findFitMode("vga");
  tools::ReadLimits limits;
  limits.needed = [&vga](tools::ImageSize size) { return tools::fittedSize(size, vga); };
  const tools::ImageResult decoded = tools::readImage(bytes, limits);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  const tools::ImageResult whole = tools::readImage(bytes);  // the JPEG's own pixels
  tools::RgbImage source{.width = kWidth, .height = kHeight, .rgb = rgb, .grey = false, .picture = {}};
  const double fromJpeg = psnr(tools::fitToMode(decoded.image, vga).rgb, tools::fitToMode(source, vga).rgb);
  const double fromItsPixels =
      psnr(tools::fitToMode(whole.image, vga).rgb, tools::fitToMode(source, vga).rgb);
  EXPECT_GT(fromJpeg, fromItsPixels - 0.5) << fromJpeg << " dB against " << fromItsPixels << " dB";
}

// Dithering a fitted picture leaves the screen around it black: no error diffuses out of the
// picture, in colour (EGA) or black and white (CGA, Hercules).
TEST(FitToMode, DitheringKeepsTheBorderBlack) {
  constexpr int kSide = 128;
  // A stone of coloured speckles, each component of each pixel its own.
  std::vector<std::uint8_t> speckled(kSide * kSide * 3);
  for (std::size_t i = 0; i < speckled.size(); ++i) {
    const auto hash = static_cast<std::uint32_t>(i * 2654435761u) >> 24;
    speckled[i] = static_cast<std::uint8_t>(60 + hash % 140);
  }
  const tools::RgbImage stone{.width = kSide, .height = kSide, .rgb = speckled, .grey = false, .picture = {}};
  for (const char* name : {"ega", "cga", "hercules"}) {
    SCOPED_TRACE(name);
    const tools::FitMode& mode = *tools::findFitMode(name);
    const tools::RgbImage screen = tools::fitToMode(stone, mode);
    const tools::ImageSize size = tools::fittedSize({kSide, kSide}, mode);
    const auto reduced =
        tools::reduceColours(screen, {.bitsPerPixel = mode.bitsPerPixel, .dither = true, .grey = false, .threshold = false});
    ASSERT_TRUE(reduced.ok) << reduced.error;
    const auto& picture = reduced.picture;
    const int left = (mode.width - size.width) / 2, top = (mode.height - size.height) / 2;
    int outside = 0, notBlack = 0;
    for (int y = 0; y < mode.height; ++y) {
      for (int x = 0; x < mode.width; ++x) {
        if (x >= left && x < left + size.width && y >= top && y < top + size.height) continue;
        ++outside;
        const std::uint8_t index = picture.pixels[static_cast<std::size_t>(y * mode.width + x)];
        // 1 bit: index 0 is black; otherwise the palette entry's colour.
        const bool black = mode.bitsPerPixel == 1
                               ? index == 0
                               : picture.palette[index * 3u] == 0 && picture.palette[index * 3u + 1] == 0 &&
                                     picture.palette[index * 3u + 2] == 0;
        if (!black) ++notBlack;
      }
    }
    EXPECT_GT(outside, 0);
    EXPECT_EQ(notBlack, 0);
  }
}

// The thread sanitizer's runtime starts a background thread of its own with the first thread
// the process makes.
#if defined(__SANITIZE_THREAD__)
constexpr std::size_t kSanitizerRuntimeThreads = 1;
#else
constexpr std::size_t kSanitizerRuntimeThreads = 0;
#endif

// libimagequant's threads are few, as measured best on a busy machine: reducing a picture leaves
// this process with at most two threads (libgomp keeps its threads once made), where it would
// otherwise have one a core.
TEST(ReduceColours, TheQuantiserRunsOnAtMostTwoThreads) {
  const tools::RgbImage screen{.width = 640, .height = 480, .rgb = tools_test::gradient(640, 480),
                               .grey = false, .picture = {}};
  for (const int bits : {8, 4}) {
    ASSERT_TRUE(tools::reduceColours(screen, {.bitsPerPixel = bits, .dither = true, .grey = false,
                                              .threshold = false, .threads = 0})
                    .ok);
  }
  std::size_t threads = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++threads;
  EXPECT_LE(threads, 2u + kSanitizerRuntimeThreads);
  EXPECT_EQ(tools::quantiserThreads(100 * 75), 1);
}

}  // namespace
