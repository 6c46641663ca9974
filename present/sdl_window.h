#pragma once
// The emulated screen in an SDL2 window, on the thread that calls it (the main thread).
#include <atomic>
#include <functional>
#include <string>

#include "pc/pc.h"
#include "present/settings.h"

namespace present {

// The SDL video drivers that put a window on the display the environment names: "x11" for
// DISPLAY, "wayland" for WAYLAND_DISPLAY, in SDL's own order of preference; empty when neither is
// named. Only these are tried, so that a display that cannot be reached is an error and not a
// quiet move to a driver that shows nothing where the user looks (offscreen, or the console's).
std::string windowDrivers(const EnvironmentLookup& lookup);

// SDL's video subsystem for as long as this lives, on the drivers of windowDrivers (or on those
// of SDL_VIDEODRIVER when the user names them). SDL is told to leave the signals alone:
// interrupt, termination and hang-up keep their own meaning (they end the program).
class SdlVideo {
 public:
  explicit SdlVideo(const EnvironmentLookup& lookup);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = false;
  std::string error_;
};

struct WindowOptions {
  std::string title;
  // Called on this thread when a frame drawn after `pictureReady` became true is on the screen.
  std::function<void()> onPictureShown;
  const std::atomic<bool>* pictureReady = nullptr;
  // Called on this thread with each frame of the machine put on the screen and the emulated time
  // of its scan-out (for measurements).
  std::function<void(const pc::Frame&, std::uint64_t emulatedMicros)> onFrameShown;
  // When this is true as the program ends on a text screen, the window stays open with that
  // screen until a key is pressed or the window is closed: the program printed something there.
  const std::atomic<bool>* programPrinted = nullptr;
};

enum class WindowEnd {
  ProgramEnded,  // the program ended (and any text it left was read)
  Closed,        // the user closed the window while the program ran
};

struct WindowResult {
  WindowEnd end = WindowEnd::ProgramEnded;
  std::string error;  // why no window could be opened; empty when one was
};

// Shows the machine's screen until `programEnded` becomes true (wake the loop early with
// wakeWindowLoop) or the window is closed. The picture fills the largest 4:3 box of the window
// with sharp pixels and black bars. The window takes a size for each mode (see windowSizeForMode)
// until the user resizes it; Alt+Enter toggles full screen.
// Keys go to the machine's keyboard buffer, but for Ctrl+C and Ctrl+Break, which interrupt the
// program as the interrupt signal does.
WindowResult runWindow(pc::Pc& machine, const std::atomic<bool>& programEnded,
                       const WindowOptions& options);

// Wakes runWindow from any thread (after setting programEnded).
void wakeWindowLoop();

// The window's size for a mode: the largest whole multiple of the frame's width whose 4:3 box
// fits the usable desktop (`desktopWidth` by `desktopHeight`), at least the frame's width.
struct WindowSize {
  int width = 0;
  int height = 0;
};
WindowSize windowSizeForMode(int frameWidth, int desktopWidth, int desktopHeight);

}  // namespace present
