#pragma once
// A virtual X display of its own (Xvfb) and a client of it that sees windows as a person does:
// finds one by its title, takes its picture from the screen, types keys into it, resizes and
// closes it as a window manager would ask.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace present_test {

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A display name that no X server answers: no socket and no lock file of its number.
std::string unreachableDisplayName();
// LSAN_OPTIONS for a program of a sanitizer build that tries that display (lsan_dbus.supp says
// why); nothing to a build without.
std::string unreachableDisplayLeakOptions();

class XDisplay {
 public:
  static bool available();  // Xvfb is installed

  XDisplay(int width = 1280, int height = 1024);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  bool ok() const { return display_ != nullptr; }
  const std::string& name() const { return name_; }  // for $DISPLAY

  // The top-level window whose title is `title`, once mapped; nothing after `limit`.
  std::optional<Window> waitForWindow(const std::string& title,
                                      std::chrono::milliseconds limit = std::chrono::seconds(10));
  Screenshot capture(Window window);
  // Presses and lets go of `key`, with `modifier` (a key such as XK_Alt_L, or 0) held around it.
  void pressKey(Window window, KeySym key, KeySym modifier = 0);
  void resize(Window window, int width, int height);
  void askToClose(Window window);
  std::pair<int, int> size(Window window);

 private:
  pid_t server_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

}  // namespace present_test
