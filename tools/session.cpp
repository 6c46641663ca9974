#include "tools/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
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

}  // namespace

int runPictureProgram(std::span<const std::uint8_t> exe, std::vector<std::string> args) {
  return runPictureProgram(exe, std::move(args), SessionOptions{});
}

int runPictureProgram(std::span<const std::uint8_t> exe, std::vector<std::string> args,
                      const SessionOptions& options) {
  Settings settings;
  if (options.settings) {
    settings = *options.settings;
  } else {
    const SettingsResult read = readSettingsFromEnvironment();
    if (!read.ok) {
      complain(options, read.error);
      return kBadSetting;
    }
    settings = read.settings;
  }

  // The viewer's records outlive the machine: its timer thread may run the tick handler until
  // the machine is gone.
  picture::ViewerPtr viewer = picture::createViewer();
  pc::Pc machine(settings.machine);
  const pc::LoadResult loaded = machine.load(exe, args);
  if (!loaded.ok) {
    complain(options, loaded.error);
    return kCannotRun;
  }

  // The presenter: a window when asked for or when a display is there to take one, else the
  // terminal when asked for or when the program runs in one, else none.
  Presenter presenter = Presenter::None;
  std::unique_ptr<SdlVideo> video;
  const bool automatic = settings.display == DisplayChoice::Automatic;
  if (settings.display == DisplayChoice::Window || (automatic && displayNamed(environmentValue))) {
    video = std::make_unique<SdlVideo>();
    if (video->ok()) {
      presenter = Presenter::Window;
    } else {
      if (!automatic) {
        complain(options, "no window can be opened: " + video->error());
        return kBadSetting;
      }
      video.reset();
    }
  }
  if (presenter == Presenter::None &&
      (settings.display == DisplayChoice::Terminal || (automatic && terminalAvailable()))) {
    if (!terminalAvailable()) {
      complain(options, "PLATE_DISPLAY=terminal needs a terminal on standard input and output");
      return kBadSetting;
    }
    presenter = Presenter::Terminal;
  }

  PrintedText printed;
  printed.held = presenter == Presenter::Terminal;
  machine.setOutput([&printed](std::string_view text) {
    printed.any.store(true);
    if (!printed.held) {
      writeToStandardOutput(text);
      return;
    }
    std::lock_guard<std::mutex> lock(printed.mutex);
    printed.text.append(text);
  });

  machine.bindNative(picture::FarPtr{machine.imageSegment(), picture::kTickHandlerOffset},
                     [&machine, &viewer] { picture::tickHandler(machine, *viewer); });

  WaitWatch watch;
  watch.snapshotPath = settings.snapshotPath;
  machine.setWaitHook([&machine, &watch, &options, windowed = presenter == Presenter::Window] {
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

  std::atomic<bool> ended{false};
  EndSignal endSignal(presenter == Presenter::Terminal);
  int result = 0;
  std::thread worker([&] {
    try {
      result = picture::runViewer(machine, *viewer);
    } catch (const pc::PoweredOff&) {
      // Switched off from outside: the presenter says why.
    }
    ended.store(true);
    endSignal.raise();
    if (presenter == Presenter::Window) wakeWindowLoop();
  });

  std::string presenterError;
  bool windowClosed = false;
  std::string afterwards;
  switch (presenter) {
    case Presenter::Window: {
      WindowOptions window;
      window.title = options.programName;
      window.pictureReady = &watch.pictureReady;
      window.onPictureShown = options.onPictureShown;
      window.onFrameShown = options.onFrameShown;
      window.programPrinted = &printed.any;
      const WindowResult shown = runWindow(machine, ended, window);
      presenterError = shown.error;
      windowClosed = shown.end == WindowEnd::Closed;
      if (windowClosed || !presenterError.empty()) machine.powerOff();
      worker.join();
      break;
    }
    case Presenter::Terminal: {
      const TerminalScreenResult shown = runTerminalScreen(machine, ended, endSignal.fds[0]);
      presenterError = shown.error;
      afterwards = shown.afterwards;
      if (!presenterError.empty()) machine.powerOff();
      worker.join();
      break;
    }
    case Presenter::None: {
      InputKeyReader keys(
          options.keyInput, [&machine](PcKey key) { machine.pushKey(key.code, key.scan); },
          [&machine] { machine.closeKeys(); });
      worker.join();
      break;
    }
  }
  video.reset();
  if (printed.held) {
    std::lock_guard<std::mutex> lock(printed.mutex);
    writeToStandardOutput(printed.text);
  }
  if (!afterwards.empty()) writeToStandardOutput(afterwards);

  if (!presenterError.empty()) {
    complain(options, presenterError);
    return kCannotRun;
  }
  {
    std::lock_guard<std::mutex> lock(watch.mutex);
    if (!watch.snapshotPath.empty()) {
      if (watch.textOnly) {
        complain(options, "no snapshot written: the program never showed a picture");
      } else if (!watch.snapshotTaken) {
        complain(options, "no snapshot written: the program ended before its picture was shown");
      } else if (!watch.snapshotError.empty()) {
        complain(options, "no snapshot written: " + watch.snapshotError);
        return kCannotRun;
      }
    }
  }
  if (windowClosed) return kWindowClosed;
  return machine.exitCode().value_or(result);
}

}  // namespace present
