#pragma once
// The screen model shown on a real terminal: only what changed, in one write per update, at most
// about 60 updates a second while output goes on, at once when the program waits for a key. The
// first output after a wait is held for one interval too, so the answer to a key goes out whole.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "readout/console/display.h"
#include "readout/terminal/screen_renderer.h"
#include "terminal/terminal_output.h"

namespace terminal {

class Terminal;

struct DisplayOptions {
  RenderOptions render;
  // Updates that are not urgent are sent no more often than this.
  std::chrono::nanoseconds minimumInterval = std::chrono::nanoseconds(1'000'000'000 / 60);
};

// The options for the terminal the environment describes (COLORTERM, TERM).
DisplayOptions displayOptionsFor(const char* colorterm, const char* term);

class TerminalDisplay : public readout::Display {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Without a Terminal the size is taken to fit and suspend/resume only redraw.
  TerminalDisplay(TerminalOutput& output, DisplayOptions options, Terminal* terminal = nullptr,
                  Clock clock = {});

  void update(const readout::ScreenModel& screen, bool urgent) override;
  void bell() override;
  void suspend() override;
  void resume() override;

  // A redraw was asked for (window change, continue): when the terminal says so, waits until the
  // window is large enough and draws everything again.
  void handleRedrawRequest();

  std::uint64_t bytesWritten() const { return bytesWritten_; }
  std::uint64_t writes() const { return writes_; }

 private:
  void redrawEverything();
  // Waits while the window is smaller than 80 by 25, showing why (once the terminal has been
  // asked to grow and a moment given to it). True when it had to wait.
  bool waitForRoom();
  // Asks the terminal to make its window at least 80 by 25 (xterm's window operation, which many
  // terminals honour) and waits a moment for the new size. True when it is now large enough.
  bool askForRoom(int columns, int rows);
  void send(std::string& bytes);

  TerminalOutput& output_;
  DisplayOptions options_;
  Terminal* terminal_;
  Clock clock_;
  ScreenRenderer renderer_;
  Frame lastFrame_;
  bool lastCursorShown_ = false;
  bool resumedAfterWait_ = false;  // the last update sent was the one before a wait for a key
  bool drawnOnce_ = false;
  bool roomAskedFor_ = false;  // once a run: a terminal that ignores it is not asked again
  std::uint64_t lastChangeCount_ = 0;
  std::chrono::steady_clock::time_point lastSent_;
  bool bellPending_ = false;
  std::string buffer_;
  std::uint64_t bytesWritten_ = 0;
  std::uint64_t writes_ = 0;
};

// The text shown while the window is too small.
std::string tooSmallMessage(int columns, int rows);
// `text` broken at blanks into lines of at most `width` columns, joined by CR LF; a word longer
// than a line is cut.
std::string wrapToWidth(std::string_view text, int width);

}  // namespace terminal
