// mkplate with real pictures, as a user runs it and as plate then shows them: colours within
// the DAC's step, gradients, dithered black and white, fitting each mode, and files refused.
#include <gtest/gtest.h>
#include <png.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "image_files.h"
#include "tests/support/png_file.h"
#include "tests/support/run_program.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tools_test::ProgramCall;
using tools_test::runProgram;

tools_test::ProgramRun mkplate(std::vector<std::string> args) {
  ProgramCall call;
  call.args = {tools_test::binPath("mkplate")};
  call.args.insert(call.args.end(), args.begin(), args.end());
  return runProgram(call);
}

// The screen plate shows of a picture program, on a machine.
tools_test::RgbImage screen(const std::string& program, const std::string& machine,
                            const tools_test::TempDir& dir) {
  ProgramCall call;
  call.args = {tools_test::binPath("plate"), program};
  call.setEnv = {{"PLATE_DISPLAY", "none"}, {"PLATE_CLOCK", "fast"}, {"PLATE_MACHINE", machine},
                 {"PLATE_SNAPSHOT", dir.file("screen.png")}};
  call.closeInput = true;
  const auto run = runProgram(call);
  EXPECT_EQ(run.exitCode, 27) << run.errors;
  return tools_test::readPng(dir.file("screen.png"));
}

const std::uint8_t* pixel(const tools_test::RgbImage& image, int x, int y) {
  return &image.rgb[static_cast<std::size_t>((y * image.width + x) * 3)];
}

int headerWord(const std::vector<unsigned char>& file, std::size_t imageOffset) {
  return file[64 + imageOffset] | (file[64 + imageOffset + 1] << 8);
}

// The DAC keeps 6 bits of each 8-bit component: what it shows differs by at most this.
constexpr int kDacStep = 3;

TEST(MkplateImages, FlatColoursShowWithinTheDacStep) {
  tools_test::TempDir dir;
  const std::vector<std::uint32_t> colours = {0xC83214, 0x10E0A0, 0x3050F0,
                                              0xFFFFFF, 0x7F7F00, 0x010203};
  // 360 by 240: larger than 320 by 200, so shown in the VESA mode.
  const Bytes rgb = tools_test::blocks(360, 240, colours, 3);
  tools_test::writeAll(dir.file("flat.png"), tools_test::pngFile(360, 240, PNG_COLOR_TYPE_RGB, 8, rgb));
  const auto made = mkplate({dir.file("flat.png"), dir.file("FLAT.EXE")});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  const auto shown = screen(dir.file("FLAT.EXE"), "vesa", dir);
  ASSERT_EQ(shown.width, 640);
  for (int block = 0; block < 6; ++block) {
    const int x = 60 + (block % 3) * 120, y = 60 + (block / 3) * 120;
    for (int c = 0; c < 3; ++c) {
      const int source = (colours[static_cast<std::size_t>(block)] >> (16 - 8 * c)) & 0xFF;
      EXPECT_NEAR(pixel(shown, x, y)[c], source, kDacStep) << "block " << block << " component " << c;
    }
  }
  // Beyond the picture the screen is entry 0, which is the darkest colour: black here.
  EXPECT_EQ(pixel(shown, 500, 400)[0] + pixel(shown, 500, 400)[1] + pixel(shown, 500, 400)[2], 0);
}

double meanError(const tools_test::RgbImage& shown, const Bytes& source, int width, int height,
                 int component) {
  double sum = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      sum += std::abs(pixel(shown, x, y)[component] -
                      source[static_cast<std::size_t>((y * width + x) * 3 + component)]);
    }
  }
  return sum / (width * height);
}

// A smooth colour gradient at 8 bits: mean error per component below a few levels, with and
// without dithering (dithering trades a little mean error for no banding). The gradient holds
// some 65,000 colours: 256 of them, as cells 16 levels wide, leave about 4 levels on average.
TEST(MkplateImages, GradientAtEightBitsHasASmallMeanError) {
  tools_test::TempDir dir;
  const Bytes rgb = tools_test::gradient(640, 480);
  tools_test::writeAll(dir.file("smooth.ppm"), tools_test::ppmFile(640, 480, rgb));
  const std::pair<std::vector<std::string>, double> cases[] = {{{}, 5.0}, {{"--dither"}, 6.5}};
  for (const auto& [options, bound] : cases) {
    std::vector<std::string> args = options;
    args.push_back(dir.file("smooth.ppm"));
    args.push_back(dir.file("SMOOTH.EXE"));
    const auto made = mkplate(args);
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    const auto shown = screen(dir.file("SMOOTH.EXE"), "vesa", dir);
    ASSERT_EQ(shown.width, 640);
    for (int c = 0; c < 3; ++c) {
      const double error = meanError(shown, rgb, 640, 480, c);
      EXPECT_LT(error, bound) << "component " << c << (options.empty() ? "" : " dithered");
      std::printf("mean error, component %d%s: %.2f\n", c, options.empty() ? "" : ", dithered", error);
    }
  }
}

// 1 bit on the VGA's 640 by 480 mode: error diffusion keeps the local brightness of the colour
// gradient; --threshold cuts its brightness at mid-grey.
TEST(MkplateImages, OneBitPicturesFollowTheSourceBrightness) {
  tools_test::TempDir dir;
  const Bytes rgb = tools_test::gradient(640, 480);
  tools_test::writeAll(dir.file("smooth.ppm"), tools_test::ppmFile(640, 480, rgb));
  const auto level = [&rgb](int x, int y) {  // television luminance, as mkplate weighs it
    const std::uint8_t* p = &rgb[static_cast<std::size_t>((y * 640 + x) * 3)];
    return (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
  };
  ASSERT_EQ(mkplate({"--bits", "1", dir.file("smooth.ppm"), dir.file("D.EXE")}).exitCode, 0);
  ASSERT_EQ(mkplate({"--bits", "1", "--threshold", dir.file("smooth.ppm"), dir.file("T.EXE")}).exitCode, 0);

  const auto dithered = screen(dir.file("D.EXE"), "vga", dir);
  ASSERT_EQ(dithered.width, 640);
  constexpr int kBlock = 16;
  double worst = 0;
  for (int by = 0; by < 480; by += kBlock) {
    for (int bx = 0; bx < 640; bx += kBlock) {
      double lit = 0, wanted = 0;
      for (int y = by; y < by + kBlock; ++y) {
        for (int x = bx; x < bx + kBlock; ++x) {
          const std::uint8_t* p = pixel(dithered, x, y);
          lit += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
          wanted += level(x, y) / 255.0;
        }
      }
      worst = std::max(worst, std::fabs(lit - wanted) / (kBlock * kBlock));
    }
  }
  EXPECT_LT(worst, 0.08);

  const auto cut = screen(dir.file("T.EXE"), "vga", dir);
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t* p = pixel(cut, x, y);
      wrong += ((p[0] | p[1] | p[2]) != 0) != (level(x, y) >= 128);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(MkplateImages, FitMakesEachModesSizeAndDepthAndFillsTheScreen) {
  tools_test::TempDir dir;
  // Four quadrants, a 4:3 picture: fitted, it fills a 4:3 screen whatever the mode's pixels.
  const std::vector<std::uint32_t> quadrants = {0xE02020, 0x20E020, 0x2020E0, 0xE0E0E0};
  tools_test::writeAll(dir.file("four.jpg"),
                       tools_test::jpegFile(800, 600, tools_test::blocks(800, 600, quadrants, 2), 95));
  struct Case {
    const char* mode;
    int width, height, bits;
    const char* machine;  // where it is shown
  };
  const Case cases[] = {
      {"vga", 320, 200, 8, "vga"}, {"vesa", 640, 480, 8, "vesa"}, {"ega", 640, 350, 4, "ega"},
      {"cga", 640, 200, 1, "cga"}, {"hercules", 720, 348, 1, "hercules"},
  };
  // What a screen of that depth can show of a source component, or of the source's grey level
  // for the two-colour modes (as the mean of a patch of dithered pixels).
  const auto shownLevel = [](int bits, int component) {
    if (bits != 4) return component;
    return component < 52 ? 0x00 : component < 120 ? 0x55 : component < 188 ? 0xAA : 0xFF;
  };
  const auto patchMean = [](const tools_test::RgbImage& image, int x0, int y0) {
    constexpr int kPatch = 16;
    int sum = 0;
    for (int y = y0; y < y0 + kPatch; ++y)
      for (int x = x0; x < x0 + kPatch; ++x) sum += pixel(image, x, y)[0];
    return sum / (kPatch * kPatch);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const auto made = mkplate({"--fit", c.mode, dir.file("four.jpg"), dir.file("FIT.EXE")});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    const auto file = tools_test::readAll(dir.file("FIT.EXE"));
    ASSERT_GT(file.size(), 64u + 0x2960u);
    EXPECT_EQ(headerWord(file, 0x0B), c.width);
    EXPECT_EQ(headerWord(file, 0x0D), c.height);
    EXPECT_EQ(headerWord(file, 0x11), c.bits);
    const auto shown = screen(dir.file("FIT.EXE"), c.machine, dir);
    ASSERT_EQ(shown.width, c.width);
    ASSERT_EQ(shown.height, c.height);
    for (int q = 0; q < 4; ++q) {
      const std::uint32_t colour = quadrants[static_cast<std::size_t>(q)];
      if (c.bits == 1) {
        // Patches near each corner of the screen are as bright as that corner's quadrant.
        const int x = q % 2 ? c.width - 20 : 4, y = q / 2 ? c.height - 20 : 4;
        const int grey = (299 * int(colour >> 16) + 587 * int((colour >> 8) & 0xFF) +
                          114 * int(colour & 0xFF) + 500) / 1000;
        EXPECT_NEAR(patchMean(shown, x, y), grey, 40) << "quadrant " << q;
        continue;
      }
      // Points near each corner of the screen show that corner's quadrant.
      const int x = q % 2 ? c.width - 3 : 2, y = q / 2 ? c.height - 3 : 2;
      for (int k = 0; k < 3; ++k) {
        const int source = shownLevel(c.bits, int(colour >> (16 - 8 * k)) & 0xFF);
        EXPECT_NEAR(pixel(shown, x, y)[k], source, 12) << "quadrant " << q << " component " << k;
      }
    }
  }
  // A picture twice as wide as high keeps its shape: full width, two thirds of the height,
  // centred between black bands.
  tools_test::writeAll(dir.file("wide.ppm"),
                       tools_test::ppmFile(400, 200, tools_test::blocks(400, 200, {0x80C0FF}, 1)));
  ASSERT_EQ(mkplate({"--fit", "vesa", dir.file("wide.ppm"), dir.file("WIDE.EXE")}).exitCode, 0);
  const auto wide = screen(dir.file("WIDE.EXE"), "vesa", dir);
  ASSERT_EQ(wide.height, 480);
  const auto lit = [&wide](int y) { return pixel(wide, 320, y)[2] > 128; };
  EXPECT_FALSE(lit(79));
  EXPECT_TRUE(lit(81));
  EXPECT_TRUE(lit(398));
  EXPECT_FALSE(lit(400));
}

TEST(MkplateImages, ReadsEachKindAndRefusesBadFilesCleanly) {
  tools_test::TempDir dir;
  const Bytes rgb = tools_test::gradient(64, 48);
  Bytes rgba, deep;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], static_cast<std::uint8_t>(i % 256)});
    for (int c = 0; c < 3; ++c) deep.insert(deep.end(), {rgb[i + static_cast<std::size_t>(c)], 0x55});
  }
  const std::string png = tools_test::pngFile(64, 48, PNG_COLOR_TYPE_RGB, 8, rgb);
  const std::string jpeg = tools_test::jpegFile(64, 48, rgb, 85);
  tools_test::writeAll(dir.file("photo.jpg"), jpeg);
  tools_test::writeAll(dir.file("alpha.png"), tools_test::pngFile(64, 48, PNG_COLOR_TYPE_RGBA, 8, rgba));
  tools_test::writeAll(dir.file("deep.png"), tools_test::pngFile(64, 48, PNG_COLOR_TYPE_RGB, 16, deep));
  tools_test::writeAll(dir.file("colour.ppm"), tools_test::ppmFile(64, 48, rgb));
  tools_test::writeAll(dir.file("named.pgm"), png);  // told by its content, not its name
  tools_test::writeAll(dir.file("cut.png"), png.substr(0, png.size() - 40));
  tools_test::writeAll(dir.file("cut.jpg"), jpeg.substr(0, jpeg.size() / 2));
  tools_test::writeAll(dir.file("cut.ppm"), tools_test::ppmFile(64, 48, rgb).substr(0, 5000));
  tools_test::writeAll(dir.file("liar.ppm"), "P6 64 48 255\n");
  tools_test::writeAll(dir.file("huge.pgm"), "P5 16384 16384 255\n" + std::string(1000, 'x'));
  struct Case {
    const char* input;
    bool good;
  };
  const Case cases[] = {
      {"photo.jpg", true}, {"alpha.png", true}, {"deep.png", true}, {"colour.ppm", true},
      {"named.pgm", true}, {"cut.png", false}, {"cut.jpg", false}, {"cut.ppm", false},
      {"liar.ppm", false}, {"huge.pgm", false}, {"/dev/zero", false}, {"missing.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string input = c.input[0] == '/' ? c.input : dir.file(c.input);
    const auto started = std::chrono::steady_clock::now();
    const auto run = mkplate({input, dir.file("OUT.EXE")});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(tools_test::fileExists(dir.file("OUT.EXE")), c.good);
    if (c.good) {
      EXPECT_EQ(run.exitCode, 0) << run.errors;
      std::remove(dir.file("OUT.EXE").c_str());
      continue;
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors.rfind("mkplate: " + input + ": ", 0), 0u) << run.errors;
    EXPECT_LT(took, std::chrono::seconds(5));
  }
  // The refusal of a picture too large says how large it may be.
  const auto huge = mkplate({dir.file("huge.pgm"), dir.file("OUT.EXE")});
  EXPECT_NE(huge.errors.find("at most 36 rows high"), std::string::npos) << huge.errors;
  const auto huge1 = mkplate({"--bits", "1", "--rle", dir.file("huge.pgm"), dir.file("OUT.EXE")});
  EXPECT_NE(huge1.errors.find("at least 1,081,344 bytes"), std::string::npos) << huge1.errors;
}

TEST(MkplateImages, AutoPicksTheSmallerEncodingAndInfoTellsWhatWasMade) {
  tools_test::TempDir dir;
  tools_test::writeAll(dir.file("flat.ppm"),
                       tools_test::ppmFile(200, 100, tools_test::blocks(200, 100, {0xC83214, 0x2040E0}, 2)));
  std::string noise = "P5 200 100 255\n";
  for (int i = 0; i < 200 * 100; ++i) noise.push_back(static_cast<char>((i * 7919) % 251));
  tools_test::writeAll(dir.file("noise.pgm"), noise);
  struct Case {
    std::vector<std::string> args;
    const char* says;       // what --auto says, if given
    std::vector<const char*> info;
  };
  const Case cases[] = {
      {{"--auto", "flat.ppm"}, "run-length rows",
       {"size: 200 by 100 pixels", "depth: 8 bits per pixel", "encoding: run-length rows",
        "palette: 256 colours of its own"}},
      {{"--auto", "noise.pgm"}, "raw rows",
       {"encoding: raw rows, 20,000 bytes", "palette: the grey ramp (256 entries)"}},
      {{"--bits", "4", "flat.ppm"}, nullptr, {"depth: 4 bits per pixel", "16 entries of EGA colours"}},
      {{"--bits", "2", "--grey", "flat.ppm"}, nullptr, {"palette: the grey ramp (4 entries)"}},
      {{"--fit", "cga", "flat.ppm"}, nullptr, {"size: 640 by 200 pixels", "palette: none"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a.find('.') != std::string::npos ? dir.file(a) : a);
    args.push_back(dir.file("MADE.EXE"));
    const auto made = mkplate(args);
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    if (c.says != nullptr) {
      EXPECT_EQ(made.output.rfind("mkplate: " + dir.file("MADE.EXE") + ": " + c.says + ", ", 0), 0u)
          << made.output;
    }
    const auto info = mkplate({"--info", dir.file("MADE.EXE")});
    EXPECT_EQ(info.exitCode, 0);
    for (const char* line : c.info) EXPECT_NE(info.output.find(line), std::string::npos) << info.output;
  }
  const auto notProgram = mkplate({"--info", dir.file("flat.ppm")});
  EXPECT_EQ(notProgram.exitCode, 1);
  EXPECT_NE(notProgram.errors.find("not a picture program"), std::string::npos);
}

TEST(MkplateImages, OutputThroughLinksAndStraightIntoFifosAndDevices) {
  tools_test::TempDir dir;
  tools_test::writeAll(dir.file("in.pgm"), "P5 2 2 255\n\x01\x02\x03\x04");
  ASSERT_EQ(mkplate({dir.file("in.pgm"), dir.file("PLAIN.EXE")}).exitCode, 0);
  const auto expected = tools_test::readAll(dir.file("PLAIN.EXE"));

  // A link to a file, and a link to where a file is not yet: the link stays, its target is made.
  tools_test::writeAll(dir.file("old.exe"), "old");
  ASSERT_EQ(::symlink("old.exe", dir.file("LINK.EXE").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("new.exe").c_str(), dir.file("DANGLE.EXE").c_str()), 0);
  for (const char* name : {"LINK.EXE", "DANGLE.EXE"}) {
    ASSERT_EQ(mkplate({dir.file("in.pgm"), dir.file(name)}).exitCode, 0) << name;
    struct stat info {};
    ASSERT_EQ(::lstat(dir.file(name).c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << name;
    EXPECT_EQ(tools_test::readAll(dir.file(name)), expected) << name;
  }

  // A loop of links is refused.
  ASSERT_EQ(::symlink("LOOP2.EXE", dir.file("LOOP1.EXE").c_str()), 0);
  ASSERT_EQ(::symlink("LOOP1.EXE", dir.file("LOOP2.EXE").c_str()), 0);
  const auto loop = mkplate({dir.file("in.pgm"), dir.file("LOOP1.EXE")});
  EXPECT_EQ(loop.exitCode, 1);
  EXPECT_NE(loop.errors.find("Too many levels of symbolic links"), std::string::npos) << loop.errors;

  // A FIFO gets the bytes as they are written. Its reading end is opened first, and the small
  // program fits in the FIFO's buffer, so mkplate never waits for the reader.
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  const int reader = ::open(dir.file("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const auto piped = mkplate({dir.file("in.pgm"), dir.file("pipe")});
  EXPECT_EQ(piped.exitCode, 0) << piped.errors;
  std::vector<unsigned char> received(expected.size() + 1);
  const ssize_t got = ::read(reader, received.data(), received.size());
  ::close(reader);
  received.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  EXPECT_EQ(received, expected);

  // A device that refuses the bytes: the error, and the device left as it was.
  const auto full = mkplate({dir.file("in.pgm"), "/dev/full"});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.errors.find("No space left on device"), std::string::npos) << full.errors;
  struct stat device {};
  ASSERT_EQ(::stat("/dev/full", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));
}

}  // namespace
