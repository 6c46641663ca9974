/*
 * Runs the viewer on random pictures, switches, keys and machine kinds, and checks that it ends
 * with an exit code and a text that belong together. One seeded generator feeds the helper
 * functions in a fixed order, so adding or removing a draw changes the runs that follow it. A
 * watchdog thread follows the run number and aborts the program when it stands still, since a hung
 * run could not report a failure itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pc_session.h"
#include "test_picture.h"

namespace picture_test {
namespace {

using Clock = std::chrono::steady_clock;

// Aborts the test program when one run makes no progress for a long time: a hang is a fault.
class Watchdog {
 public:
  // The thread starts in the constructor and polls about ten times a second. Only a changed number
  // counts as progress and restarts the timer, so step() needs a new number for each run.
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          auto lastChange = Clock::now();
          int seen = progress_.load();
          while (!stop_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const int now = progress_.load();
            if (now != seen) {
              seen = now;
              lastChange = Clock::now();
            } else if (Clock::now() - lastChange > limit) {
              std::fprintf(stderr, "viewer run %d made no progress: %s\n", now, current_.c_str());
              std::abort();
            }
          }
        }) {}
  ~Watchdog() {
    // The flag must be set before the join, or the polling loop would not end. The join can wait
    // for the rest of one 100 ms sleep.
    stop_ = true;
    thread_.join();
  }
  void step(int iteration, std::string what) {
    current_ = std::move(what);  // read only when aborting
    progress_ = iteration;
  }

 private:
  // Starts at -1 so that run 0 already counts as a change.
  std::atomic<int> progress_{-1};
  std::atomic<bool> stop_{false};
  std::string current_;
  // Declared last: members are initialised in this order, and the thread reads the ones above as
  // soon as it starts.
  std::thread thread_;
};

// Draws a position, not a value, so a repeated choice gets more weight: 8 stands three times among
// the 14 bit depths below and comes up 3 times in 14. The list must not be empty, as size() - 1
// would wrap.
std::int16_t pick(std::mt19937& random, std::initializer_list<int> choices) {
  std::uniform_int_distribution<std::size_t> index(0, choices.size() - 1);
  return static_cast<std::int16_t>(*(choices.begin() + index(random)));
}

std::int16_t anyWord(std::mt19937& random) {
  return static_cast<std::int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(random));
}

// Both ends are included and must fit in a signed 16-bit word.
std::int16_t between(std::mt19937& random, int low, int high) {
  return static_cast<std::int16_t>(std::uniform_int_distribution<int>(low, high)(random));
}

TestPicture randomPicture(std::mt19937& random) {
  TestPicture p;
  // Of ten shapes, one gives a wild width, one an edge width, one a wild height and one an edge
  // height; the other six keep both in the ordinary range. At most one dimension is unusual, so a
  // fault can be traced to it.
  const int shape = between(random, 0, 9);
  p.width = shape == 0 ? anyWord(random) : shape == 1 ? pick(random, {320, 321, 434, 640, 1000}) : between(random, 1, 800);
  p.height = shape == 2 ? anyWord(random) : shape == 3 ? pick(random, {0, 1, 200, 201, 480, 481}) : between(random, 1, 520);
  const int rowShape = between(random, 0, 5);
  // In four cases of six the row length equals the width, even a negative one.
  p.bytesPerRow = rowShape == 0 ? anyWord(random) : rowShape == 1 ? between(random, -2, 900) : p.width;
  p.bitsPerPixel = between(random, 0, 7) == 0 ? anyWord(random) : pick(random, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 9, 16});
  p.rowEncoding = between(random, 0, 7) == 0 ? anyWord(random) : pick(random, {1, 2, 2, 0, 3});
  for (auto& c : p.palette) c = static_cast<std::uint8_t>(random());
  // The data length ignores the dimensions, so the rows may end early or leave bytes over.
  p.rows.resize(static_cast<std::size_t>(between(random, 0, 12000)));
  for (auto& b : p.rows) b = static_cast<std::uint8_t>(random());
  return p;
}

std::vector<std::string> randomArguments(std::mt19937& random) {
  static const char* const kTokens[] = {
      "/CGA", "/EGA", "/VGA", "/HER", "/PAR", "/OAK", "/ATI", "/TRI", "/TNG", "/VSA", "/DIS",
      "/KEY", "/W0",  "/W00", "/W01", "/W1",  "/WX",  "/w01", "?",    "/VER", "/XYZ", "/",
      "vga",  "/VGA/DIS", "/W1/KEY", "/?", "/FAD"};
  std::vector<std::string> arguments;
  const int count = between(random, 0, 4);
  for (int i = 0; i < count; ++i) {
    std::string token = kTokens[between(random, 0, static_cast<int>(std::size(kTokens)) - 1)];
    if (token == "/FAD" && between(random, 0, 9) != 0) token = "/DIS";  // fades are slow: keep them rare
    // About one token in seven gets a stray printable character, as when /W0 becomes /W07.
    if (between(random, 0, 6) == 0) token += static_cast<char>(between(random, 33, 126));
    arguments.push_back(token);
  }
  return arguments;
}

TEST(ViewerFuzz, RandomPicturesAndSwitchesEndCleanly) {
  std::mt19937 random(20240611);
  constexpr int kRuns = 2500;
  const auto budget = std::chrono::seconds(120);
  const pc::MachineKind kinds[] = {pc::MachineKind::Vga, pc::MachineKind::Vesa,
                                   pc::MachineKind::VesaGran4k, pc::MachineKind::VesaNoWindowFn};
  Watchdog watchdog(std::chrono::seconds(30));
  const auto start = Clock::now();
  int runs = 0;
  // The seed fixes the inputs; the time budget only decides how many of them are run.
  for (; runs < kRuns && Clock::now() - start < budget; ++runs) {
    const TestPicture picture = randomPicture(random);
    const std::vector<std::string> arguments = randomArguments(random);
    const pc::MachineKind kind = kinds[between(random, 0, 3)];
    std::vector<PcKey> keys;
    for (int k = between(random, 0, 2); k > 0; --k) {
      keys.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())});
    }
    // Built before the run, so that a failed assertion and the watchdog can both name the input.
    std::string what = "run " + std::to_string(runs) + ": " + std::string(pc::machineKindName(kind)) +
                       " " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                       " row " + std::to_string(picture.bytesPerRow) + " bits " +
                       std::to_string(picture.bitsPerPixel) + " encoding " +
                       std::to_string(picture.rowEncoding) + " tail";
    for (const std::string& a : arguments) what += " " + a;
    SCOPED_TRACE(what);
    watchdog.step(runs, what);

    // A plain key wait always ends: the keyboard is closed after the scripted keys.
    PcRun run = runOnPc(kind, exeBytes(picture), arguments, keys, true);
    ASSERT_EQ(run.machine->exitCode(), run.returned);
    ASSERT_GE(run.returned, 0);
    ASSERT_LE(run.returned, 255);
    // Either a normal end (any key code, no text) or one of the messages with its code.
    if (run.output == "Inappropriate video card.\r\n") {
      ASSERT_EQ(run.returned, 2);
    } else if (run.output.rfind("This is a self executing picture", 0) == 0 ||
               run.output.rfind("       Command line display overrides:", 0) == 0) {
      ASSERT_EQ(run.returned, 0);
    } else {
      ASSERT_EQ(run.output, "");
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%d viewer runs in %.1f s\n", runs, seconds);
  // Fails when the budget ended the loop before 500 runs, which would be too little coverage to
  // pass unnoticed.
  EXPECT_GE(runs, 500);
}

}  // namespace
}  // namespace picture_test
