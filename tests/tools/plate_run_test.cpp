// plate, PLATE1 and PLATE2 as a user starts them without a window: bad files and settings,
// keys from standard input, exit codes and the snapshot of the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/grey_picture.h"
#include "tests/support/png_file.h"
#include "tests/support/run_program.h"

namespace {

using tools_test::ProgramCall;
using tools_test::runProgram;

// Runs the built programs as child processes and judges them from outside, by exit code, signal,
// printed text and the PNG they leave. A test takes a call from quietCall, which turns the display
// off and sets the fast clock, adds its own settings or input, and hands it to runProgram. In
// these cases 27 is the Escape that ends a key wait when input is empty or closed, and 127 is a
// refused program file or a snapshot that could not be written. The snapshot tests pass a path in
// PLATE_SNAPSHOT and read the result back once the run has ended.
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
  // missing.exe is never written, and the last name is empty, so that path names no file inside
  // the folder.
  const char* cases[] = {"text.exe", "empty.exe", "cut.exe", "headonly.exe", "missing.exe", ""};
  for (const char* name : cases) {
    const auto run = runProgram(quietCall({tools_test::binPath("plate"), dir.file(name)}));
    EXPECT_EQ(run.exitCode, 127) << name << ": " << run.errors;
    EXPECT_EQ(run.signal, 0) << name;
    // rfind with position 0 can match only at the start, so this demands the prefix rather than
    // finding it somewhere in the text.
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
    // quietCall has already set PLATE_DISPLAY and PLATE_CLOCK, so for those two the name is in the
    // list twice and the case passes only if the later, bad value counts.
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
  // The exit code is the key's character code: "A" gives 65, and a newline arrives as Enter, 13
  // and not 10. Input that is empty or closed gives Escape, 27.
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
  // Six bits are widened back to eight by repeating the top two at the bottom, so white stays
  // white: 255 gives 63, then 252 | 3 = 255. Grey 64 gives 16, then 64 | 1 = 65.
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
    // The condition groups as (empty or /FAD) ? 27 : 0, and the empty test must come first because
    // it guards switches[0]. Runs that wait for a key end with Escape's 27; those with /W01 or
    // /W00 end without a key and return 0.
    EXPECT_EQ(run.exitCode, c.switches.empty() || c.switches[0] == "/FAD" ? 27 : 0) << run.errors;
    EXPECT_TRUE(run.errors.empty()) << run.errors;

    const auto image = tools_test::readPng(png);
    ASSERT_TRUE(image.ok);
    // The size checks must stop the test here, since the loops below index image.rgb by the
    // expected width and height.
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    const auto bytes = tools_test::readAll(std::string(SOURCE_DIR) + "/pictures/" + c.picture);
    const auto picture = tools_test::readGreyPicture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(picture.ok);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // The picture sits at the top left: what reaches past the screen is cut off, and screen
        // pixels beyond the picture must be black.
        const bool inside = x < picture.picture.width && y < picture.picture.height;
        const std::uint8_t grey =
            inside ? shown(picture.picture.pixels[static_cast<std::size_t>(y * picture.picture.width + x)]) : 0;
        for (int k = 0; k < 3; ++k) {
          // Mismatches are counted, not reported singly, as a 640 x 480 screen has 921,600 samples
          // to compare.
          if (image.rgb[static_cast<std::size_t>((y * c.width + x) * 3 + k)] != grey) ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The snapshot is written as mkplate writes its programs: through a link to its target, straight
// into a FIFO, and a directory, a device that refuses it or a missing folder reported.
TEST(PlateRun, SnapshotTargetsAreWrittenOrRefusedLikeMkplatesOutput) {
  tools_test::TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("REAL").c_str(), 0755), 0);
  // The target is relative to the link's own folder and does not exist yet, so the first case has
  // to create REAL/screen.png through a dangling link.
  ASSERT_EQ(::symlink("REAL/screen.png", dir.file("LINK.png").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.file("PIPE").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.file("SUB").c_str(), 0755), 0);
  struct Case {
    std::string path;
    const char* refusal;  // a part of the message, or nullptr when written
    bool refusedAtOnce;   // before the program runs (what the file-replacing rule refuses)
  };
  // /dev/full can be opened and fails only when written to, so its refusal comes after the program
  // has run; the other refusals can be found from the path alone.
  const Case cases[] = {
      {dir.file("LINK.png"), nullptr, false},
      {dir.file("PIPE"), nullptr, false},
      {dir.file("SUB"), "Is a directory", true},
      {"/dev/full", "No space left on device", false},
      {"/nonexistent-folder/screen.png", "No such file or directory", true},
      {dir.file("SUB/NODIR/screen.png"), "No such file or directory", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.path == "/dev/full" && !tools_test::fileExists(c.path)) continue;
    // The FIFO's reader is there first, and reads the snapshot on the way, as it may not fit in
    // the FIFO's buffer.
    int reader = -1;
    // Without O_NONBLOCK this open would wait for a writer, which starts only further down.
    // O_CLOEXEC keeps the child from inheriting the reading end.
    if (c.path == dir.file("PIPE")) reader = ::open(c.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    auto call = quietCall({tools_test::binPath("PLATE2")});
    call.setEnv.emplace_back("PLATE_SNAPSHOT", c.path);
    call.closeInput = true;
    std::string piped;
    std::atomic<bool> ended{false};
    std::thread drain;
    if (reader >= 0) {
      // Until the run has ended and the FIFO is empty (it reads as ended before the writer comes).
      drain = std::thread([&] {
        char block[65536];
        for (;;) {
          // The flag is read before the FIFO, not after. Once it is seen set, the writer has
          // finished, so an empty read proves that everything was taken; in the other order, bytes
          // written between the two steps could be lost.
          const bool last = ended.load();
          const ssize_t got = ::read(reader, block, sizeof block);
          if (got > 0) {
            piped.append(block, static_cast<std::size_t>(got));
          } else if (last) {
            break;
          } else {
            // An empty read here means no writer yet or nothing new from it, so the loop pauses
            // briefly and tries again.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }
      });
    }
    const auto run = runProgram(call);
    ended = true;
    if (drain.joinable()) {
      // The thread uses piped and reader by reference, so it must finish before the descriptor is
      // closed and the bytes are examined.
      drain.join();
      ::close(reader);
      EXPECT_EQ(piped.substr(0, 4), "\x89PNG");
      EXPECT_GT(piped.size(), 1000u);
    }
    if (c.refusal == nullptr) {
      EXPECT_EQ(run.exitCode, 27) << run.errors;
      EXPECT_TRUE(run.errors.empty()) << run.errors;
    } else {
      EXPECT_EQ(run.exitCode, 127);
      EXPECT_NE(run.errors.find("PLATE2: no snapshot written: cannot write " + c.path + ": " + c.refusal),
                std::string::npos)
          << run.errors;
    }
    if (c.refusedAtOnce) {
      // The program never starts: its version notice is not printed.
      auto version = quietCall({tools_test::binPath("PLATE2"), "/VER"});
      // /VER would print its notice if the program started, so empty output shows that the path
      // was refused first.
      version.setEnv.emplace_back("PLATE_SNAPSHOT", c.path);
      const auto refused = runProgram(version);
      EXPECT_EQ(refused.exitCode, 127);
      EXPECT_EQ(refused.output, "");
      EXPECT_EQ(refused.errors, "PLATE2: no snapshot written: cannot write " + c.path + ": " +
                                    c.refusal + "\n");
    }
  }
  // The link must survive as a link, with the picture in its target; writing by replacing the
  // named file would have turned it into a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK.png")));
  EXPECT_EQ(tools_test::readPng(dir.file("REAL/screen.png")).width, 640);
  struct stat device {};
  ASSERT_EQ(::stat("/dev/full", &device), 0);
  // Still a character device: the failed write did not put a regular file in its place.
  EXPECT_TRUE(S_ISCHR(device.st_mode));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("SUB")));
  // Neither refused path under SUB may leave anything behind, be it a partial file or a newly made
  // NODIR.
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("SUB")));
}

// A complete program whose MZ header gives a header size it cannot have is refused for that, not
// as a file cut short.
TEST(PlateRun, AnImpossibleHeaderSizeIsNamedAsTheReason) {
  tools_test::TempDir dir;
  auto program = tools_test::readAll(tools_test::binPath("PLATE1.EXE"));
  // The field counts 16-byte paragraphs, so the two values claim a header of 0 bytes and one of
  // 65535 * 16 = 1,048,560 bytes.
  for (const std::uint16_t paragraphs : {std::uint16_t{0}, std::uint16_t{0xFFFF}}) {
    SCOPED_TRACE(paragraphs);
    // Bytes 8 and 9 hold the header size, low byte first. The rest of the program stays whole, and
    // the second pass overwrites the first one's value.
    program[8] = static_cast<unsigned char>(paragraphs & 0xFF);
    program[9] = static_cast<unsigned char>(paragraphs >> 8);
    tools_test::writeAll(dir.file("ODD.EXE"), std::string(program.begin(), program.end()));
    const auto run = runProgram(quietCall({tools_test::binPath("plate"), dir.file("ODD.EXE")}));
    EXPECT_EQ(run.exitCode, 127);
    EXPECT_EQ(run.errors.find("truncated"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("malformed MZ header: its header size is " +
                              std::to_string(std::size_t{paragraphs} * 16) + " bytes, which a program of " +
                              std::to_string(program.size()) + " bytes cannot have"),
              std::string::npos)
        << run.errors;
  }
}

}  // namespace
