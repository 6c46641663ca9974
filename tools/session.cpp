#include "tools/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "pc/processor.h"
#include "picture/records/image_layout.h"
#include "picture/viewer.h"
#include "present/png_snapshot.h"
#include "present/sdl_window.h"
#include "present/stdin_keys.h"
#include "present/terminal_screen.h"

namespace present {

namespace {

void complain(const SessionOptions& options, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", options.programName.c_str(), message.c_str());
}

void writeToStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// What happens when the program's picture is at its fullest: the snapshot, and the word to the
// presenter.
struct WaitWatch {
  std::string snapshotPath;
  std::mutex mutex;
  bool snapshotTaken = false;
  bool textOnly = false;  // the moment came on a text screen: the program never showed a picture
  std::string snapshotError;
  std::atomic<bool> pictureReady{false};
};

// What the program printed through DOS: on standard output as it comes, or held while the
// terminal shows the emulated screen and written once it is handed back.
struct PrintedText {
  std::atomic<bool> any{false};
  bool held = false;
  std::mutex mutex;
  std::string text;
};

// A pipe that turns readable when the program has ended, for a presenter that waits in poll().
// Made only for one: a pipe would take the number of a closed standard input.
struct EndSignal {
  int fds[2] = {-1, -1};
  explicit EndSignal(bool wanted) {
    if (wanted && ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) fds[0] = fds[1] = -1;
  }
  ~EndSignal() {
    for (int fd : fds) {
      if (fd >= 0) ::close(fd);
    }
  }
  void raise() const {
    const char byte = 'e';
    if (fds[1] >= 0) [[maybe_unused]] const ssize_t written = ::write(fds[1], &byte, 1);
  }
};

enum class Presenter { Window, Terminal, None };

// Setting up: the settings, the presenter, where the program's output goes, the moment of the
// fullest picture, and the viewer's thread.

std::optional<Settings> settingsFor(const SessionOptions& options) {
  if (options.settings) return *options.settings;
  const SettingsResult read = readSettingsFromEnvironment();
  if (!read.ok) {
    complain(options, read.error);
    return std::nullopt;
  }
  return read.settings;
}

struct PresenterChoice {
  Presenter presenter = Presenter::None;
  std::unique_ptr<SdlVideo> video;  // SDL's video for as long as the window presenter needs it
  bool refused = false;             // what was asked for cannot be had (the message is out)
};

// The window's place taken without a display named (nor PLATE_DISPLAY set): said in one line, as
// when a display named cannot be reached.
void noteNoDisplayNamed(const SessionOptions& options) {
  complain(options, std::string("no window can be opened: no display is named (DISPLAY and "
                                "WAYLAND_DISPLAY are not set)") +
                        (terminalAvailable() ? "; the screen is shown in the terminal"
                                             : "; running without a display"));
}

// A window when asked for or when a display is there to take one, else the terminal when asked
// for or when the program runs in one, else none.
PresenterChoice choosePresenter(const Settings& settings, const SessionOptions& options) {
  PresenterChoice choice;
  const bool automatic = settings.display == DisplayChoice::Automatic;
  if (automatic && !displayNamed(environmentValue)) noteNoDisplayNamed(options);
  if (settings.display == DisplayChoice::Window || (automatic && displayNamed(environmentValue))) {
    choice.video = std::make_unique<SdlVideo>(environmentValue);
    if (choice.video->ok()) {
      choice.presenter = Presenter::Window;
      return choice;
    }
    const std::string whyNot = "no window can be opened: " + choice.video->error();
    choice.video.reset();
    if (!automatic) {
      complain(options, whyNot);
      choice.refused = true;
      return choice;
    }
    // Not asked for by name: the next presenter takes over, and says so.
    complain(options, whyNot + (terminalAvailable() ? "; the screen is shown in the terminal"
                                                    : "; running without a display"));
  }
  if (settings.display == DisplayChoice::Terminal || (automatic && terminalAvailable())) {
    if (const std::string refusal = terminalRefusal(); !refusal.empty()) {
      complain(options, "PLATE_DISPLAY=terminal " + refusal);
      choice.refused = true;
      return choice;
    }
    choice.presenter = Presenter::Terminal;
  }
  return choice;
}

void routeOutput(pc::Pc& machine, PrintedText& printed) {
  machine.setOutput([&printed](std::string_view text) {
    printed.any.store(true);
    if (!printed.held) {
      writeToStandardOutput(text);
      return;
    }
    std::lock_guard<std::mutex> lock(printed.mutex);
    printed.text.append(text);
  });
}

void watchTheWait(pc::Pc& machine, WaitWatch& watch, const SessionOptions& options, bool windowed) {
  machine.setWaitHook([&machine, &watch, &options, windowed] {
    {
      std::lock_guard<std::mutex> lock(watch.mutex);
      if (!watch.snapshotPath.empty() && !watch.snapshotTaken) {
        if (machine.showsText()) {
          watch.textOnly = true;
        } else {
          watch.snapshotTaken = true;
          watch.snapshotError = writePngSnapshot(machine.scanOut(), watch.snapshotPath);
        }
      }
    }
    watch.pictureReady.store(true);
    if (!windowed && options.onPictureShown) options.onPictureShown();
  });
}

// The program on a thread of its own, from its start to its end or the machine switched off:
// the native viewer, or the program's own code on the emulated processor.
class ProgramThread {
 public:
  ProgramThread(pc::Pc& machine, picture::Viewer& viewer, ViewerChoice choice, Presenter presenter)
      : endSignal_(presenter == Presenter::Terminal) {
    thread_ = std::thread([this, &machine, &viewer, choice, presenter] {
      if (choice == ViewerChoice::Code8086) {
        end_ = machine.runProgram();
        result_ = end_.exitCode;
      } else {
        try {
          result_ = picture::runViewer(machine, viewer);
        } catch (const pc::PoweredOff&) {
          // Switched off from outside: the presenter says why.
          end_.why = pc::Pc::ProgramEnd::Why::PoweredOff;
        }
      }
      ended_.store(true);
      endSignal_.raise();
      if (presenter == Presenter::Window) wakeWindowLoop();
    });
  }
  ~ProgramThread() { join(); }
  ProgramThread(const ProgramThread&) = delete;
  ProgramThread& operator=(const ProgramThread&) = delete;

  const std::atomic<bool>& ended() const { return ended_; }
  int endFd() const { return endSignal_.fds[0]; }
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  int result() const { return result_; }  // the viewer's own, once joined
  const pc::Pc::ProgramEnd& end() const { return end_; }  // once joined

 private:
  std::atomic<bool> ended_{false};
  EndSignal endSignal_;
  int result_ = 0;
  pc::Pc::ProgramEnd end_;
  std::thread thread_;
};

// The per-frame work: each presenter shows the machine until the program ends.

struct Shown {
  std::string error;       // the presenter failed: the machine was switched off
  bool windowClosed = false;
  std::string afterwards;  // for the ordinary screen once the terminal is handed back
};

Shown showInWindow(pc::Pc& machine, ProgramThread& program, WaitWatch& watch, PrintedText& printed,
                   const SessionOptions& options) {
  WindowOptions window;
  window.title = options.programName;
  window.pictureReady = &watch.pictureReady;
  window.onPictureShown = options.onPictureShown;
  window.onFrameShown = options.onFrameShown;
  window.programPrinted = &printed.any;
  const WindowResult result = runWindow(machine, program.ended(), window);
  Shown shown{.error = result.error,
              .windowClosed = result.end == WindowEnd::Closed,
              .afterwards = {}};
  if (shown.windowClosed || !shown.error.empty()) machine.powerOff();
  program.join();
  return shown;
}

Shown showInTerminal(pc::Pc& machine, ProgramThread& program) {
  const TerminalScreenResult result = runTerminalScreen(machine, program.ended(), program.endFd());
  if (!result.error.empty()) machine.powerOff();
  program.join();
  return {.error = result.error, .windowClosed = false, .afterwards = result.afterwards};
}

Shown runWithoutDisplay(pc::Pc& machine, ProgramThread& program, const SessionOptions& options) {
  InputKeyReader keys(
      options.keyInput, [&machine](PcKey key) { machine.pushKey(key.code, key.scan); },
      [&machine] { machine.closeKeys(); });
  program.join();
  return {};
}

// The end: what was held back, and the outcome.

void releaseOutput(PrintedText& printed, const std::string& afterwards) {
  if (printed.held) {
    std::lock_guard<std::mutex> lock(printed.mutex);
    writeToStandardOutput(printed.text);
  }
  if (!afterwards.empty()) writeToStandardOutput(afterwards);
}

// The snapshot's outcome: a message when none was written, and false when it could not be.
bool reportSnapshot(WaitWatch& watch, const SessionOptions& options) {
  std::lock_guard<std::mutex> lock(watch.mutex);
  if (watch.snapshotPath.empty()) return true;
  if (watch.textOnly) {
    complain(options, "no snapshot written: the program never showed a picture");
  } else if (!watch.snapshotTaken) {
    complain(options, "no snapshot written: the program ended before its picture was shown");
  } else if (!watch.snapshotError.empty()) {
    complain(options, "no snapshot written: " + watch.snapshotError);
    return false;
  }
  return true;
}

// A snapshot place that cannot be written is refused before the program runs, not after the
// user has watched the picture.
bool snapshotPlaceRefused(const Settings& settings, const SessionOptions& options) {
  if (settings.snapshotPath.empty()) return false;
  const std::string refusal = snapshotRefusal(settings.snapshotPath);
  if (!refusal.empty()) complain(options, "no snapshot written: " + refusal);
  return !refusal.empty();
}

}  // namespace

int runPictureProgram(std::span<const std::uint8_t> exe, std::vector<std::string> args) {
  return runPictureProgram(exe, std::move(args), SessionOptions{});
}

int runPictureProgram(std::span<const std::uint8_t> exe, std::vector<std::string> args,
                      const SessionOptions& options) {
  const std::optional<Settings> settings = settingsFor(options);
  if (!settings) return kBadSetting;
  if (snapshotPlaceRefused(*settings, options)) return kCannotRun;

  // The viewer's records outlive the machine: its timer thread may run the tick handler until
  // the machine is gone.
  picture::ViewerPtr viewer = picture::createViewer();
  pc::Pc machine(settings->machine);
  const pc::LoadResult loaded = machine.load(exe, args, options.fileName);
  if (!loaded.ok) {
    complain(options, loaded.error);
    return kCannotRun;
  }

  PresenterChoice choice = choosePresenter(*settings, options);
  if (choice.refused) return kBadSetting;
  PrintedText printed;
  printed.held = choice.presenter == Presenter::Terminal;
  routeOutput(machine, printed);
  machine.bindNative(machine_services::FarPtr{machine.imageSegment(), picture::kTickHandlerOffset},
                     [&machine, &viewer] { picture::tickHandler(machine, *viewer); });
  WaitWatch watch;
  watch.snapshotPath = settings->snapshotPath;
  watchTheWait(machine, watch, options, choice.presenter == Presenter::Window);

  ProgramThread program(machine, *viewer, settings->viewer, choice.presenter);
  Shown shown;
  switch (choice.presenter) {
    case Presenter::Window:
      shown = showInWindow(machine, program, watch, printed, options);
      break;
    case Presenter::Terminal:
      shown = showInTerminal(machine, program);
      break;
    case Presenter::None:
      shown = runWithoutDisplay(machine, program, options);
      break;
  }
  choice.video.reset();
  releaseOutput(printed, shown.afterwards);

  if (!shown.error.empty()) {
    complain(options, shown.error);
    return kCannotRun;
  }
  if (program.end().why == pc::Pc::ProgramEnd::Why::Fault) {
    complain(options, program.end().fault);
    return pc::Pc::kFaultExitCode;
  }
  if (!reportSnapshot(watch, options)) return kCannotRun;
  if (shown.windowClosed) return kWindowClosed;
  return machine.exitCode().value_or(program.result());
}

}  // namespace present
