#include "present/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <utility>

#include "pc/board/text_renderer.h"
#include "present/monitor_shape.h"
#include "present/screen_watch.h"
#include "present/sdl_keys.h"

namespace present {

namespace {

constexpr Uint32 kFallbackFrameMs = 16;  // when the machine does not say how long its frames are
constexpr int kTitleAllowance = 48;  // room for the window's frame and title on the desktop
constexpr const char* kLingerNote = " - ended: press a key or close the window";

// Owns the SDL objects, so that each early return from runWindow releases whatever was made so
// far.
struct WindowParts {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  SDL_Rect chosen{};      // the size this program gave the window last
  bool userSized = false;  // the user gave it another since: it keeps that one
  bool fullScreen = false;
  SDL_Rect windowed{};  // where the window was before full screen

  // Released in the reverse order of creation: the texture belongs to the renderer, and the
  // renderer to the window.
  ~WindowParts() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
  }
};

void sizeForMode(WindowParts& parts, int frameWidth) {
  SDL_Rect bounds{};
  int display = SDL_GetWindowDisplayIndex(parts.window);
  if (display < 0) display = 0;
  if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
    // With no usable desktop size, bounds as wide as the frame make the scale come out as 1.
    bounds.w = frameWidth;
    bounds.h = frameWidth;
  }
  const WindowSize size = windowSizeForMode(frameWidth, bounds.w, bounds.h - kTitleAllowance);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(parts.window, &width, &height);
  // A mode that needs the same size leaves the window where the user put it.
  if (width == size.width && height == size.height) return;
  // Noted before the resize, so that the event it causes can be told from a resize by the user.
  parts.chosen = {0, 0, size.width, size.height};
  SDL_SetWindowSize(parts.window, size.width, size.height);
  SDL_SetWindowPosition(parts.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool fitToFrame(WindowParts& parts, int width, int height) {
  // The texture is kept from frame to frame and made anew only when the frame's size changes.
  if (parts.texture != nullptr && parts.textureWidth == width && parts.textureHeight == height) {
    return true;
  }
  if (parts.texture != nullptr) SDL_DestroyTexture(parts.texture);
  // Despite its name this format takes four bytes per pixel, 0x00RRGGBB in a 32-bit word, as the
  // frame holds them. After a failure the pointer is null, so the next frame tries again.
  parts.texture = SDL_CreateTexture(parts.renderer, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
  if (parts.texture == nullptr) return false;
  parts.textureWidth = width;
  parts.textureHeight = height;
  // A whole multiple of each mode's width, for even pixels, until the user chooses a size.
  if (!parts.userSized && !parts.fullScreen) sizeForMode(parts, width);
  return true;
}

void present(WindowParts& parts, const pc::Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return;
  if (!fitToFrame(parts, frame.width, frame.height)) return;
  SDL_UpdateTexture(parts.texture, nullptr, frame.pixels.data(),
                    frame.width * static_cast<int>(sizeof(std::uint32_t)));
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(parts.renderer, &outputWidth, &outputHeight);
  // The texture is stretched to the 4:3 box whatever its pixel count; the black clear below makes
  // the bars around it.
  const Box box = monitorBox(outputWidth, outputHeight);
  const SDL_Rect target{box.x, box.y, box.width, box.height};
  SDL_SetRenderDrawColor(parts.renderer, 0, 0, 0, 255);
  SDL_RenderClear(parts.renderer);
  SDL_RenderCopy(parts.renderer, parts.texture, nullptr, &target);
  SDL_RenderPresent(parts.renderer);
}

// Full screen as a window without borders over the whole display, and back to the place and size
// it had: this works with any window manager and without one (where the desktop kind of full
// screen would only tell SDL, not the window, to change size).
void toggleFullScreen(WindowParts& parts) {
  if (parts.fullScreen) {
    SDL_SetWindowBordered(parts.window, SDL_TRUE);
    SDL_SetWindowSize(parts.window, parts.windowed.w, parts.windowed.h);
    SDL_SetWindowPosition(parts.window, parts.windowed.x, parts.windowed.y);
    parts.fullScreen = false;
    return;
  }
  SDL_Rect display{};
  const int index = std::max(0, SDL_GetWindowDisplayIndex(parts.window));
  // If the display's bounds cannot be read, the window stays as it is.
  if (SDL_GetDisplayBounds(index, &display) != 0) return;
  // Place and size are saved before anything changes, for the way back.
  SDL_GetWindowPosition(parts.window, &parts.windowed.x, &parts.windowed.y);
  SDL_GetWindowSize(parts.window, &parts.windowed.w, &parts.windowed.h);
  SDL_SetWindowBordered(parts.window, SDL_FALSE);
  SDL_SetWindowPosition(parts.window, display.x, display.y);
  SDL_SetWindowSize(parts.window, display.w, display.h);
  SDL_RaiseWindow(parts.window);
  parts.fullScreen = true;
}

bool isFullScreenKey(const SDL_Keysym& key) {
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

bool isInterruptKey(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  // Ctrl+C, Ctrl+Pause and Ctrl+Cancel become SIGINT in the loop and do not reach the emulated
  // keyboard.
  return ctrl && (key.sym == SDLK_c || key.sym == SDLK_PAUSE || key.sym == SDLK_CANCEL);
}

bool isCloseEvent(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// The static registers the event type once, on the first call, whichever thread makes it.
Uint32 wakeEventType() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// One run of the window: its steps, in the order runWindow takes them.
class WindowRun {
 public:
  WindowRun(pc::Pc& machine, const std::atomic<bool>& programEnded, const WindowOptions& options)
      : machine_(machine), programEnded_(programEnded), options_(options) {}

  // Opens the window; its error when it cannot.
  std::optional<WindowResult> open() {
    wakeEventType();
    parts_.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_RESIZABLE);
    if (parts_.window == nullptr) {
      return WindowResult{WindowEnd::ProgramEnded, std::string("cannot open a window: ") + SDL_GetError()};
    }
    parts_.renderer = SDL_CreateRenderer(parts_.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (parts_.renderer == nullptr) parts_.renderer = SDL_CreateRenderer(parts_.window, -1, 0);
    if (parts_.renderer == nullptr) {
      return WindowResult{WindowEnd::ProgramEnded, std::string("cannot draw in a window: ") + SDL_GetError()};
    }
    return std::nullopt;
  }

  // True when the program ended and the window need not stay; a program that printed on its
  // text screen leaves the window open with it (lingering).
  bool programOver() {
    if (lingering_ || !programEnded_.load()) return false;
    const bool printed = options_.programPrinted != nullptr && options_.programPrinted->load();
    if (!printed || !machine_.showsText()) return true;
    lingering_ = true;
    SDL_SetWindowTitle(parts_.window, (options_.title + kLingerNote).c_str());
    return false;
  }

  // Waits for events until the next frame of the machine's monitor is due and takes them; how the
  // run ends when one ends it.
  std::optional<WindowResult> takeEvents() {
    const Uint32 sinceLook = SDL_GetTicks() - lastLookTicks_;
    const int waitMs = sinceLook >= frameMs() ? 0 : static_cast<int>(frameMs() - sinceLook);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, waitMs) == 0) return std::nullopt;
    do {
      if (auto ended = takeEvent(event)) return ended;
    } while (SDL_PollEvent(&event) != 0);
    return std::nullopt;
  }

  // One look at the machine per frame of its monitor, so that every change of the DAC in a fade
  // is on the screen for a frame, as the monitor showed it.
  bool frameDue() {
    if (SDL_GetTicks() - lastLookTicks_ < frameMs()) return false;
    lastLookTicks_ = SDL_GetTicks();
    return true;
  }

  // Scans the machine's screen out when the screen watch says it may have changed.
  void look() {
    if (pictureReady() && !shownPicture_) watch_.forget();
    const std::uint64_t version = machine_.displayVersion();
    const double now = SDL_GetTicks();
    switch (watch_.due(version, machine_.showsText(), now)) {
      case Look::None:
        return;
      case Look::Changed:
        watch_.looked(version, now);
        shownText_ = machine_.showsText() ? machine_.scanOutText() : std::nullopt;
        scan();
        return;
      case Look::Blink: {
        watch_.looked(version, now);
        std::optional<pc::TextScreen> text = machine_.scanOutText();
        if (text == shownText_) return;
        shownText_ = std::move(text);
        scan();
        return;
      }
    }
  }

  // Puts the last frame scanned out on the window when it or the window changed.
  void draw() {
    if (!redraw_) return;
    present(parts_, frame_);
    redraw_ = false;
    if (options_.onFrameShown) options_.onFrameShown(frame_, scannedAt_);
    if (pictureReady() && !shownPicture_) {
      shownPicture_ = true;
      if (options_.onPictureShown) options_.onPictureShown();
    }
  }

 private:
  Uint32 frameMs() const {
    const std::uint64_t periodNanos = machine_.framePeriodNanos();
    return periodNanos > 0 ? static_cast<Uint32>(periodNanos / 1'000'000) : kFallbackFrameMs;
  }

  bool pictureReady() const { return options_.pictureReady != nullptr && options_.pictureReady->load(); }

  void scan() {
    scannedAt_ = machine_.emulatedMicros();
    frame_ = machine_.scanOut();
    redraw_ = true;
  }

  std::optional<WindowResult> takeEvent(const SDL_Event& event) {
    if (isCloseEvent(event)) return WindowResult{lingering_ ? WindowEnd::ProgramEnded : WindowEnd::Closed, {}};
    if (event.type == SDL_WINDOWEVENT) {
      redraw_ = true;
      const bool resized = event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
      if (resized && !parts_.fullScreen &&
          (event.window.data1 != parts_.chosen.w || event.window.data2 != parts_.chosen.h)) {
        parts_.userSized = true;
      }
    } else if (event.type == SDL_KEYDOWN) {
      const SDL_Keysym& key = event.key.keysym;
      if (isFullScreenKey(key)) {
        toggleFullScreen(parts_);
      } else if (isInterruptKey(key)) {
        std::raise(SIGINT);
      } else if (lingering_) {
        if (pcKeyForSdl(key)) return WindowResult{};
      } else if (const auto pcKey = pcKeyForSdl(key)) {
        machine_.pushKey(pcKey->code, pcKey->scan);
      }
    }
    return std::nullopt;
  }

  pc::Pc& machine_;
  const std::atomic<bool>& programEnded_;
  const WindowOptions& options_;
  WindowParts parts_;
  ScreenWatch watch_;
  bool shownPicture_ = false;
  bool lingering_ = false;
  bool redraw_ = true;
  Uint32 lastLookTicks_ = 0;
  std::uint64_t scannedAt_ = 0;
  pc::Frame frame_;
  std::optional<pc::TextScreen> shownText_;  // the text screen in `frame_`, if it is one
};

}  // namespace

// A 320-wide frame on a 1920 by 1032 desktop fits a box 1376 wide; 1376 / 320 is 4, so the window
// is 1280 by 960. A frame wider than the box keeps scale 1.
WindowSize windowSizeForMode(int frameWidth, int desktopWidth, int desktopHeight) {
  const Box fit = monitorBox(desktopWidth, desktopHeight);
  const int scale = std::max(1, frameWidth > 0 ? fit.width / frameWidth : 1);
  const int width = std::max(frameWidth, 1) * scale;
  return {width, width * kMonitorAspectHeight / kMonitorAspectWidth};
}

// With both variables set the result is "x11,wayland", which SDL tries in that order; an empty
// variable counts as unset.
std::string windowDrivers(const EnvironmentLookup& lookup) {
  std::string drivers;
  for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}}) {
    const std::optional<std::string> value = lookup(variable);
    if (!value || value->empty()) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  return drivers;
}

SdlVideo::SdlVideo(const EnvironmentLookup& lookup) {
  // SDL would otherwise turn SIGINT into a quit event, and the raise in runWindow would not reach
  // the program's own handling.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Unsmoothed scaling keeps the pixels sharp; the hint must be set before a texture is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  const std::optional<std::string> chosen = lookup(SDL_HINT_VIDEODRIVER);
  // A driver chosen in the environment is left for SDL to read itself.
  if (!chosen || chosen->empty()) {
    const std::string drivers = windowDrivers(lookup);
    if (drivers.empty()) {
      error_ = "no display is named (DISPLAY and WAYLAND_DISPLAY are not set)";
      return;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    ok_ = true;
    return;
  }
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    // The message names each display that is set, with its value, joined by "or".
    if (const std::optional<std::string> value = lookup(variable); value && !value->empty()) {
      named += std::string(named.empty() ? "" : " or ") + variable + "=" + *value;
    }
  }
  error_ = "cannot reach the display " + (named.empty() ? "named by SDL_VIDEODRIVER" : named) + " (" +
           SDL_GetError() + ")";
}

SdlVideo::~SdlVideo() {
  // Also after a failed start: SDL keeps what it set up on the way (its D-Bus connection).
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

// The event carries nothing. It ends the wait in runWindow early, and the loop then looks at
// programEnded again.
void wakeWindowLoop() {
  SDL_Event event{};
  event.type = wakeEventType();
  SDL_PushEvent(&event);
}

WindowResult runWindow(pc::Pc& machine, const std::atomic<bool>& programEnded,
                       const WindowOptions& options) {
  WindowRun run(machine, programEnded, options);
  if (auto failed = run.open()) return *failed;
  for (;;) {
    if (run.programOver()) return {};
    if (auto ended = run.takeEvents()) return *ended;
    if (!run.frameDue()) continue;
    run.look();
    run.draw();
  }
}

}  // namespace present
