/*
 * Runs an Xvfb server as a child process and drives the windows on it through one client
 * connection, display_. The constructor forks the server, reads the number it chose from a pipe
 * and connects; the destructor undoes this in reverse. The other methods use display_ without
 * testing it, so a caller must see ok() first. Keys, sizes and close requests are flushed but not
 * awaited, so their effect on the tested program shows later.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace present_test {
namespace {

std::string titleOf(Display* display, Window window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

// Searches depth first, the window before its children. The start of the title is enough: "Read"
// finds "Readout 2". A match that is not yet viewable does not end the search.
std::optional<Window> findTitled(Display* display, Window under, const std::string& title) {
  if (titleOf(display, under).rfind(title, 0) == 0) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, under, &attributes) != 0 && attributes.map_state == IsViewable)
      return under;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<Window> found;
  // Stopping by the loop condition, not by a return, lets the list of children be freed.
  for (unsigned int i = 0; i < count && !found; ++i) found = findTitled(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

// A window that goes away between two requests is no reason to end the test program.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::string unreachableDisplayName() {
  for (int number = 400;; ++number) {
    // A number is taken when both its files are absent: with a lock file for 400 alone, the answer
    // is ":401".
    const std::string n = std::to_string(number);
    if (::access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) != 0 && ::access(("/tmp/.X" + n + "-lock").c_str(), F_OK) != 0) {
      return ":" + n;
    }
  }
}

std::string unreachableDisplayLeakOptions() {
  return "suppressions=" SOURCE_DIR "/tests/present/lsan_dbus.supp:print_suppressions=0";
}

bool XDisplay::available() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

XDisplay::XDisplay(int width, int height) {
  int ready[2];
  // server_ is still -1 here, so the destructor has no process to end.
  if (::pipe(ready) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Xvfb picks a free display number itself and writes it to this descriptor, which stays open
  // across the exec.
  const std::string fd = std::to_string(ready[1]);
  server_ = ::fork();
  if (server_ == 0) {
    ::close(ready[0]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 2);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", static_cast<char*>(nullptr));
    ::_exit(126);
  }
  ::close(ready[1]);
  std::string number;
  pollfd watch{ready[0], POLLIN, 0};
  // The 10 seconds hold for each byte, not for the whole number. "99" and a line end give ":99".
  // If the server dies, or the fork failed, no writer is left, the read meets the end and number
  // stays empty.
  while (::poll(&watch, 1, 10000) > 0) {
    char c = 0;
    if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(ready[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  // The handler holds for the whole process. Xlib's own would exit on an error such as a bad
  // window.
  XSetErrorHandler(ignoreErrors);
}

XDisplay::~XDisplay() {
  // The connection goes before its server, as Xlib ends the process when a connection breaks under
  // it.
  if (display_ != nullptr) XCloseDisplay(display_);
  if (server_ > 0) {
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
  }
}

std::optional<Window> XDisplay::waitForWindow(const std::string& title, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The search comes before the clock is looked at, so a limit of zero still gets one try.
  do {
    if (auto found = findTitled(display_, DefaultRootWindow(display_), title)) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

Screenshot XDisplay::capture(Window window) {
  Screenshot shot;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return shot;
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  // A window that vanished or cannot be read gives a Screenshot of width 0 without pixels.
  if (image == nullptr) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      shot.pixels[static_cast<std::size_t>(y) * shot.width + x] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return shot;
}

void XDisplay::pressKey(Window window, KeySym key, KeySym modifier) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  unsigned int state = 0;
  // state is captured by reference: the modifier's own press goes out with 0, the events after it
  // with Mod1Mask, since an X key event reports the modifiers as they were before it.
  const auto send = [&](KeySym sym, int type) {
    XKeyEvent event{};
    event.display = display_;
    event.window = window;
    event.root = DefaultRootWindow(display_);
    event.subwindow = None;
    event.time = CurrentTime;
    event.same_screen = True;
    event.state = state;
    event.keycode = XKeysymToKeycode(display_, sym);
    event.type = type;
    XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&event));
  };
  if (modifier != 0) {
    send(modifier, KeyPress);
    state = Mod1Mask;
  }
  send(key, KeyPress);
  send(key, KeyRelease);
  if (modifier != 0) send(modifier, KeyRelease);
  XFlush(display_);
}

void XDisplay::resize(Window window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(display_);
}

void XDisplay::askToClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window, which may
  // close it in its own time.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

std::pair<int, int> XDisplay::size(Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  return {attributes.width, attributes.height};
}

}  // namespace present_test
