// How the presenters hold up to real time, in the real-time clock: a "/FAD" fade-in in the window
// against the machine's modelled time and the distinct frames it shows, the length of "/W05",
// start to the first picture in the window and in a terminal, and the host processor's share
// while a picture, or a text screen in the window, is shown and nothing changes. The window figures need a display (Xvfb will do).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "bench/plate_bench_helpers.h"
#include "tools/session.h"

namespace {

using Clock = std::chrono::steady_clock;

bool haveDisplay() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

// Processor seconds a child has used so far (utime + stime of /proc/PID/stat).
double childProcessorSeconds(pid_t pid) {
  // In this line of fields the program name stands in parentheses and may itself hold blanks or
  // brackets, so the cut is made after the last ')', not by counting blanks from the start. The +
  // 2 also skips the blank behind it.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // The process number and the name are already cut off, so the first field read is number 3.
  // Fields 14 and 15 are counts of clock ticks.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  // With 100 ticks a second, a utime of 250 and a stime of 50 give 3.0 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Adds up the three low bytes of each pixel and ignores the top one, so 0x00102030 adds 16 + 32 +
// 48 = 96. The sum is 0 only when the whole frame is black, which the fade measurement relies on
// to find its start.
std::uint64_t brightness(const pc::Frame& frame) {
  std::uint64_t sum = 0;
  for (std::uint32_t p : frame.pixels) sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return sum;
}

void BM_FadeInInWindow(benchmark::State& state) {
  if (!haveDisplay()) {
    state.SkipWithError("no display: run under Xvfb");
    return;
  }
  const auto file = bench::plate1File();
  struct Shown {
    Clock::time_point at;
    std::uint64_t emulatedMicros;
    std::uint64_t brightness;
  };
  for (auto _ : state) {
    std::vector<Shown> frames;
    present::SessionOptions options = bench::plate1Session(present::DisplayChoice::Window);
    // The time is taken first, as a braced list is evaluated from left to right, so adding up the
    // pixels does not delay the frame's own time stamp.
    options.onFrameShown = [&frames](const pc::Frame& frame, std::uint64_t micros) {
      frames.push_back({Clock::now(), micros, brightness(frame)});
    };
    present::runPictureProgram(file, {"/FAD", "/W00"}, options);
    // The fade-in: from the last black frame before the brightest one up to that one.
    const auto peak = std::max_element(frames.begin(), frames.end(),
                                       [](const Shown& a, const Shown& b) { return a.brightness < b.brightness; });
    // max_element gives the first of equally bright frames, so the time the full picture is held
    // is not counted. For brightnesses 0, 0, 40, 90, 90 the peak is the fourth frame, the walk
    // back stops at the second, and the fade runs between those two. Without a black frame it
    // starts at the first frame.
    auto black = peak;
    while (black != frames.begin() && black->brightness != 0) --black;
    // Frames count as the same when their brightness sums are equal, so a repeated frame adds
    // nothing. The black frame and the peak are both included: 0, 40, 90 makes 3.
    std::set<std::uint64_t> distinct;
    for (auto f = black; f != peak + 1; ++f) distinct.insert(f->brightness);
    const double wall = std::chrono::duration<double>(peak->at - black->at).count();
    const double modelled = static_cast<double>(peak->emulatedMicros - black->emulatedMicros) / 1e6;
    state.SetIterationTime(wall);
    state.counters["fade_in_wall_s"] = wall;
    state.counters["fade_in_modelled_s"] = modelled;
    // Above 1 the window took longer than the machine's own time; 0 stands for a fade with no
    // modelled time, which cannot be divided by.
    state.counters["wall_over_modelled"] = modelled > 0 ? wall / modelled : 0;
    state.counters["distinct_frames"] = static_cast<double>(distinct.size());
  }
}
BENCHMARK(BM_FadeInInWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_W05Length(benchmark::State& state) {
  const auto file = bench::plate1File();
  // Reading this descriptor gives end of file at once. It serves every iteration and is closed
  // only after the loop.
  const int noKeys = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  for (auto _ : state) {
    present::SessionOptions options = bench::plate1Session(present::DisplayChoice::None);
    options.keyInput = noKeys;
    Clock::time_point began{};
    // The measured length begins here, so loading and the mode set are left out, while whatever
    // the program does between the wait and its return is included.
    options.onPictureShown = [&began] { began = Clock::now(); };
    present::runPictureProgram(file, {"/W05"}, options);
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    state.SetIterationTime(seconds);
    state.counters["wait_s"] = seconds;
    // 90 ticks of 0.054925401 s are about 4.9433 s, so a run of 4.95 s gives about 6.7 ms. A
    // negative figure means that the wait ended early.
    state.counters["off_90_ticks_ms"] = (seconds - 90 * 0.054925401) * 1000;
  }
  ::close(noKeys);
}
BENCHMARK(BM_W05Length)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowStartAndIdle(benchmark::State& state) {
  if (!haveDisplay()) {
    state.SkipWithError("no display: run under Xvfb");
    return;
  }
  const auto file = bench::plate1File();
  for (auto _ : state) {
    present::SessionOptions options = bench::plate1Session(present::DisplayChoice::Window);
    Clock::time_point first{};
    // Atomic because the watching thread polls it while the session sets it.
    std::atomic<bool> shown{false};
    // Only the first call stores a time; the default time point means that no frame has come yet.
    options.onFrameShown = [&first](const pc::Frame&, std::uint64_t) {
      if (first == Clock::time_point{}) first = Clock::now();
    };
    options.onPictureShown = [&shown] { shown = true; };
    double share = 0;
    // Measures beside the running session: half a second to settle, then three seconds, which
    // together fit into the wait of about five. The figure covers all threads of this process, as
    // a share of one processor: 0.03 s used in 3 s gives 0.01.
    std::thread watch([&] {
      while (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const double before = bench::processorSeconds();
      std::this_thread::sleep_for(std::chrono::seconds(3));
      share = (bench::processorSeconds() - before) / 3;
    });
    const auto start = Clock::now();
    present::runPictureProgram(file, {"/W05"}, options);
    // The join must come before share is read, as it is a plain double written by the other
    // thread.
    watch.join();
    state.SetIterationTime(std::chrono::duration<double>(first - start).count());
    state.counters["first_frame_ms"] = std::chrono::duration<double, std::milli>(first - start).count();
    state.counters["idle_processor_share"] = share;
  }
}
BENCHMARK(BM_WindowStartAndIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The help text ("?") that stays in the window once the program has ended. In real time its cursor
// still blinks (each of its phases one redraw); in the fast clock the blink phases stopped with the
// program, and nothing on it changes.
void BM_TextScreenInWindowIdle(benchmark::State& state) {
  const bool fastClock = state.range(0) != 0;
  state.SetLabel(fastClock ? "fast clock: still" : "real time: blinking cursor");
  if (!haveDisplay()) {
    state.SkipWithError("no display: run under Xvfb");
    return;
  }
  for (auto _ : state) {
    // A process of its own keeps the program's processor time apart from the benchmark's.
    const pid_t child = ::fork();
    // The child leaves this block only through execl or _exit, so it never goes on into the
    // benchmark loop.
    if (child == 0) {
      ::setenv("PLATE_DISPLAY", "window", 1);
      ::setenv("PLATE_CLOCK", fastClock ? "fast" : "realtime", 1);
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      const std::string program = std::string(BIN_DIR) + "/PLATE1";
      ::execl(program.c_str(), program.c_str(), "?", static_cast<char*>(nullptr));
      ::_exit(126);
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the window up, the help text in it
    const double before = childProcessorSeconds(child);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double share = (childProcessorSeconds(child) - before) / 5;
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    // The time reported is just the fixed measuring span; the result is in the counter.
    state.SetIterationTime(5);
    state.counters["idle_processor_share"] = share;
  }
}
BENCHMARK(BM_TextScreenInWindowIdle)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TerminalStartAndIdle(benchmark::State& state) {
  for (auto _ : state) {
    int master = -1;
    struct winsize size {};
    size.ws_col = 160;
    size.ws_row = 50;
    const auto start = Clock::now();
    // The child gets the pseudo-terminal as its standard input and output, already at 160 by 50,
    // and the parent keeps the master end. The start was noted before this, so launching the
    // program counts towards the first frame.
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      ::setenv("PLATE_DISPLAY", "terminal", 1);
      ::setenv("TERM", "xterm-256color", 1);
      const std::string program = std::string(BIN_DIR) + "/PLATE1";
      ::execl(program.c_str(), program.c_str(), "/W05", static_cast<char*>(nullptr));
      ::_exit(126);
    }
    // The first upper half block on the terminal is the picture's first frame.
    std::string seen;
    Clock::time_point first{};
    // Ends at the first picture output, after five seconds of silence, or when the terminal can no
    // longer be read.
    while (first == Clock::time_point{}) {
      pollfd watch{master, POLLIN, 0};
      if (::poll(&watch, 1, 5000) <= 0) break;
      char buffer[65536];
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      // Everything read is kept, because the three bytes searched for can be split between two
      // reads.
      seen.append(buffer, static_cast<std::size_t>(got));
      if (seen.find("\xE2\x96\x80") != std::string::npos) first = Clock::now();
    }
    // Keeps emptying the terminal while time passes; otherwise its buffer could fill and block the
    // program in a write, which would falsify the share. The 50 ms limit on poll lets the deadline
    // be checked even when nothing arrives.
    const auto drain = [&](std::chrono::milliseconds forTime) {
      const auto until = Clock::now() + forTime;
      while (Clock::now() < until) {
        pollfd watch{master, POLLIN, 0};
        if (::poll(&watch, 1, 50) > 0) {
          char buffer[65536];
          if (::read(master, buffer, sizeof buffer) <= 0) break;
        }
      }
    };
    drain(std::chrono::milliseconds(500));
    const double before = childProcessorSeconds(child);
    drain(std::chrono::seconds(3));
    const double share = (childProcessorSeconds(child) - before) / 3;
    // With the 0.5 and 3 seconds before, this makes 5.5 seconds, longer than the timed wait, so
    // the program can reach its own end before the signal. The child is reaped only after its
    // figures have been read, as its /proc entry goes then.
    drain(std::chrono::seconds(2));
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    ::close(master);
    state.SetIterationTime(std::chrono::duration<double>(first - start).count());
    state.counters["first_frame_ms"] = std::chrono::duration<double, std::milli>(first - start).count();
    state.counters["idle_processor_share"] = share;
  }
}
BENCHMARK(BM_TerminalStartAndIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
