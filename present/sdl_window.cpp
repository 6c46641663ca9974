#include "present/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>

#include "present/sdl_keys.h"

namespace present {

namespace {

constexpr Uint32 kFramePollMs = 16;  // about 60 looks a second at the display version

struct WindowParts {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;

  ~WindowParts() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
  }
};

// The largest whole factor at which a frame fits the usable desktop, at least 1.
int scaleToFit(SDL_Window* window, int width, int height) {
  SDL_Rect bounds{};
  int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0) display = 0;
  if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
    return 1;
  }
  // Leave room for the window's frame and title.
  const int usableHeight = std::max(1, bounds.h - 48);
  return std::max(1, std::min(bounds.w / width, usableHeight / height));
}

bool fitToFrame(WindowParts& parts, int width, int height) {
  if (parts.texture != nullptr && parts.textureWidth == width && parts.textureHeight == height) {
    return true;
  }
  if (parts.texture != nullptr) SDL_DestroyTexture(parts.texture);
  parts.texture = SDL_CreateTexture(parts.renderer, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
  if (parts.texture == nullptr) return false;
  parts.textureWidth = width;
  parts.textureHeight = height;
  const int scale = scaleToFit(parts.window, width, height);
  SDL_SetWindowSize(parts.window, width * scale, height * scale);
  SDL_SetWindowPosition(parts.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_RenderSetLogicalSize(parts.renderer, width, height);
  SDL_RenderSetIntegerScale(parts.renderer, SDL_TRUE);
  return true;
}

void present(WindowParts& parts, const pc::Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return;
  if (!fitToFrame(parts, frame.width, frame.height)) return;
  SDL_UpdateTexture(parts.texture, nullptr, frame.pixels.data(),
                    frame.width * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(parts.renderer, 0, 0, 0, 255);
  SDL_RenderClear(parts.renderer);
  SDL_RenderCopy(parts.renderer, parts.texture, nullptr, nullptr);
  SDL_RenderPresent(parts.renderer);
}

Uint32 wakeEventType() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

}  // namespace

SdlVideo::SdlVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    ok_ = true;
  } else {
    error_ = SDL_GetError();
  }
}

SdlVideo::~SdlVideo() {
  if (ok_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
}

void wakeWindowLoop() {
  SDL_Event event{};
  event.type = wakeEventType();
  SDL_PushEvent(&event);
}

std::string runWindow(pc::Pc& machine, const std::atomic<bool>& programEnded,
                      const WindowOptions& options) {
  wakeEventType();
  WindowParts parts;
  parts.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, 640, 400,
                                  SDL_WINDOW_RESIZABLE);
  if (parts.window == nullptr) return std::string("cannot open a window: ") + SDL_GetError();
  parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (parts.renderer == nullptr) parts.renderer = SDL_CreateRenderer(parts.window, -1, 0);
  if (parts.renderer == nullptr) return std::string("cannot draw in a window: ") + SDL_GetError();

  bool open = true;
  bool shownPicture = false;
  std::uint64_t shownVersion = ~std::uint64_t{0};
  bool redraw = true;
  pc::Frame frame;
  while (!programEnded.load()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(kFramePollMs)) != 0) {
      do {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
          if (open) {
            machine.closeKeys();
            SDL_HideWindow(parts.window);
            open = false;
          }
        } else if (event.type == SDL_WINDOWEVENT) {
          redraw = true;
        } else if (event.type == SDL_KEYDOWN && open) {
          if (const auto key = pcKeyForSdl(event.key.keysym)) machine.pushKey(key->code, key->scan);
        }
      } while (SDL_PollEvent(&event) != 0);
    }
    if (!open) continue;
    const bool pictureReady = options.pictureReady != nullptr && options.pictureReady->load();
    const std::uint64_t version = machine.displayVersion();
    if (version != shownVersion || (pictureReady && !shownPicture)) {
      frame = machine.scanOut();
      shownVersion = version;
      redraw = true;
    }
    if (redraw) {
      present(parts, frame);
      redraw = false;
      if (pictureReady && !shownPicture) {
        shownPicture = true;
        if (options.onPictureShown) options.onPictureShown();
      }
    }
  }
  return {};
}

}  // namespace present
