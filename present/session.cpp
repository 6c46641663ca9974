/*
 * Runs one program file on the emulated machine and turns the outcome into an exit code. Settings,
 * loading and the choice of presenter come first, so a failure there returns before a thread
 * exists. The viewer then runs on a worker thread, while the calling thread either runs the window
 * loop or waits for the worker with an InputKeyReader feeding keys. The two sides share the
 * machine, the WaitWatch and the `ended` flag.
 */
#include "present/session.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "picture/image_layout.h"
#include "picture/viewer.h"
#include "present/png_snapshot.h"
#include "present/sdl_window.h"
#include "present/stdin_keys.h"

namespace present {

namespace {

struct ViewerDeleter {
  void operator()(picture::Viewer* viewer) const { picture::destroyViewer(viewer); }
};

void complain(const SessionOptions& options, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", options.programName.c_str(), message.c_str());
}

// What happens when the program reaches its wait: the snapshot, and the word to the presenter.
struct WaitWatch {
  std::string snapshotPath;
  // Guards snapshotTaken and snapshotError; pictureReady is atomic instead because the window loop
  // reads it through a bare pointer.
  std::mutex mutex;
  bool snapshotTaken = false;
  std::string snapshotError;
  std::atomic<bool> pictureReady{false};
};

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

  pc::Pc machine(settings.machine);
  const pc::LoadResult loaded = machine.load(exe, args);
  if (!loaded.ok) {
    complain(options, loaded.error);
    return kCannotRun;
  }

  // The presenter: a window when asked for or when a display is there to take one.
  std::unique_ptr<SdlVideo> video;
  if (settings.display != DisplayChoice::None) {
    // An automatic choice tries a window only when a display is named, and carries on without one
    // if SDL fails. An explicit window choice is tried regardless, and its failure ends the run.
    const bool tryWindow = settings.display == DisplayChoice::Window ||
                           displayNamed(environmentValue);
    if (tryWindow) {
      video = std::make_unique<SdlVideo>();
      if (!video->ok()) {
        if (settings.display == DisplayChoice::Window) {
          complain(options, "no window can be opened: " + video->error());
          return kBadSetting;
        }
        video.reset();
      }
    }
  }

  std::unique_ptr<picture::Viewer, ViewerDeleter> viewer(picture::createViewer());
  machine.bindNative(picture::FarPtr{machine.imageSegment(), picture::kTickHandlerOffset},
                     [&machine, &viewer] { picture::tickHandler(machine, *viewer); });

  WaitWatch watch;
  watch.snapshotPath = settings.snapshotPath;
  machine.setWaitHook([&machine, &watch, &options, windowed = video != nullptr] {
    {
      std::lock_guard<std::mutex> lock(watch.mutex);
      if (!watch.snapshotPath.empty() && !watch.snapshotTaken) {
        // Set before the write, so a later wait neither replaces the snapshot nor retries a failed
        // one.
        watch.snapshotTaken = true;
        watch.snapshotError = writePngSnapshot(machine.scanOut(), watch.snapshotPath);
      }
    }
    watch.pictureReady.store(true);
    if (!windowed && options.onPictureShown) options.onPictureShown();
  });

  std::atomic<bool> ended{false};
  int result = 0;
  std::thread worker([&] {
    result = picture::runViewer(machine, *viewer);
    // The flag is stored before the wake, so that the woken loop finds it set.
    ended.store(true);
    if (video) wakeWindowLoop();
  });

  std::string presenterError;
  if (video) {
    WindowOptions window;
    window.title = options.programName;
    window.pictureReady = &watch.pictureReady;
    window.onPictureShown = options.onPictureShown;
    presenterError = runWindow(machine, ended, window);
    // Without a window nothing feeds keys, so the key source is closed before the join.
    if (!presenterError.empty()) machine.closeKeys();
    worker.join();
  } else {
    InputKeyReader keys(
        options.keyInput,
        [&machine](PcKey key) { machine.pushKey(key.code, key.scan); },
        [&machine] { machine.closeKeys(); });
    worker.join();
  }
  // This must follow the join, because the worker tests `video` before it wakes the loop.
  video.reset();

  if (!presenterError.empty()) {
    complain(options, presenterError);
    return kCannotRun;
  }
  {
    std::lock_guard<std::mutex> lock(watch.mutex);
    if (!watch.snapshotPath.empty()) {
      if (!watch.snapshotTaken) {
        // A wait that was never reached gives only a message and keeps the program's exit code; a
        // failed write replaces that code.
        complain(options, "no snapshot written: the program ended before its wait");
      } else if (!watch.snapshotError.empty()) {
        complain(options, "no snapshot written: " + watch.snapshotError);
        return kCannotRun;
      }
    }
  }
  return machine.exitCode().value_or(result);
}

}  // namespace present
