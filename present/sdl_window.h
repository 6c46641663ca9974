#pragma once
// The emulated screen in an SDL2 window, on the thread that calls it (the main thread).
#include <atomic>
#include <functional>
#include <string>

#include "pc/pc.h"

namespace present {

// SDL's video subsystem for as long as this lives.
class SdlVideo {
 public:
  SdlVideo();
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
};

// Shows the machine's screen until `programEnded` becomes true (wake the loop early with
// wakeWindowLoop). The window is scaled by the largest whole factor that fits the desktop; keys
// go to the machine's keyboard buffer. Closing the window closes the key source: a key wait then
// ends with Escape. Returns an empty string, or why no window could be opened.
std::string runWindow(pc::Pc& machine, const std::atomic<bool>& programEnded,
                      const WindowOptions& options);

// Wakes runWindow from any thread (after setting programEnded).
void wakeWindowLoop();

}  // namespace present
