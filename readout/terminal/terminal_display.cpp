#include "readout/terminal/terminal_display.h"

#include <algorithm>
#include <cstring>

#include "readout/terminal/terminal_capabilities.h"
#include "terminal/escapes.h"
#include "terminal/terminal.h"

namespace terminal {

DisplayOptions displayOptionsFor(const char* colorterm, const char* term) {
  const TerminalCapabilities can = capabilitiesOf(term);
  DisplayOptions options;
  options.render.colours = colourModeFor(colorterm, can.colours);
  options.render.scrollByIndex = !can.scrollControl;
  options.render.backColourErase = can.backColourErase;
  options.render.eraseCharacters = can.eraseCharacters;
  return options;
}

std::string tooSmallMessage(int columns, int rows) {
  return "VEXLOR needs a terminal of at least 80 by 25; this one is " + std::to_string(columns) +
         "x" + std::to_string(rows) + ". Please enlarge it.";
}

std::string wrapToWidth(std::string_view text, int width) {
  const std::size_t limit = width > 0 ? static_cast<std::size_t>(width) : 1;
  std::string out;
  std::size_t lineLength = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = text.find(' ', start);
    std::string_view word = text.substr(start, blank == std::string_view::npos ? std::string_view::npos
                                                                              : blank - start);
    start = blank == std::string_view::npos ? text.size() : blank + 1;
    if (word.empty()) continue;
    if (lineLength > 0 && lineLength + 1 + word.size() > limit) {
      out += "\r\n";
      lineLength = 0;
    }
    if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    while (word.size() > limit - lineLength) {
      const std::size_t room = limit - lineLength;
      out += word.substr(0, room);
      out += "\r\n";
      word.remove_prefix(room);
      lineLength = 0;
    }
    out += word;
    lineLength += word.size();
  }
  return out;
}

TerminalDisplay::TerminalDisplay(TerminalOutput& output, DisplayOptions options,
                                 Terminal* terminal, Clock clock)
    : output_(output),
      options_(options),
      terminal_(terminal),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      renderer_(options.render),
      // The first frame is due like any other, so the screen a program draws at its start (a
      // clear, then its first page) goes out as one frame, not a blank one and then the page.
      lastSent_(clock_()) {}

void TerminalDisplay::send(std::string& bytes) {
  if (bellPending_) {
    bytes.insert(bytes.begin(), '\a');
    bellPending_ = false;
  }
  if (bytes.empty()) return;
  output_.write(bytes);
  bytesWritten_ += bytes.size();
  ++writes_;
}

void TerminalDisplay::update(const readout::ScreenModel& screen, bool urgent) {
  bool forced = bellPending_;
  if (terminal_ != nullptr && terminal_->takeRedrawRequest()) {
    waitForRoom();
    renderer_.invalidate();
    forced = true;
  } else if (drawnOnce_ && !bellPending_ && screen.changeCount() == lastChangeCount_ &&
             screen.scrollCount() == lastFrame_.scrollCount &&
             screen.rawRow() == lastFrame_.cursorRow &&
             screen.rawColumn() == lastFrame_.cursorColumn && lastCursorShown_ == urgent) {
    resumedAfterWait_ = resumedAfterWait_ || urgent;
    return;  // nothing to show that is not shown
  }
  const auto now = clock_();
  if (!urgent && !forced && resumedAfterWait_) {
    // The program goes on after a wait for a key: its answer to the key (a letter's echo with
    // its counter, say) is due one interval from now, so it goes out as one update.
    resumedAfterWait_ = false;
    lastSent_ = now;
    return;
  }
  if (!urgent && !forced && now - lastSent_ < options_.minimumInterval) return;

  if (!drawnOnce_) waitForRoom();
  lastFrame_ = Frame::of(screen);
  lastChangeCount_ = screen.changeCount();
  lastCursorShown_ = urgent;
  drawnOnce_ = true;
  buffer_.clear();
  renderer_.render(lastFrame_, urgent, buffer_);
  send(buffer_);
  lastSent_ = now;
  resumedAfterWait_ = urgent;
}

void TerminalDisplay::bell() { bellPending_ = true; }

void TerminalDisplay::suspend() {
  if (bellPending_) {
    buffer_.clear();
    send(buffer_);
  }
  if (terminal_ != nullptr) terminal_->suspend();
  renderer_.invalidate();
}

void TerminalDisplay::resume() {
  if (terminal_ != nullptr) terminal_->resume();
  redrawEverything();
}

void TerminalDisplay::handleRedrawRequest() {
  if (terminal_ != nullptr && !terminal_->takeRedrawRequest()) return;
  redrawEverything();
}

void TerminalDisplay::redrawEverything() {
  waitForRoom();
  renderer_.invalidate();
  if (!drawnOnce_) return;
  buffer_.clear();
  renderer_.render(lastFrame_, lastCursorShown_, buffer_);
  send(buffer_);
  lastSent_ = clock_();
}

namespace {

bool roomEnough(const std::optional<WindowSize>& size) {
  return !size ||
         (size->columns >= readout::ScreenModel::kCols && size->rows >= readout::ScreenModel::kRows);
}

// How long a terminal asked to grow is given to do it.
constexpr std::chrono::milliseconds kResizeWait{500};

}  // namespace

bool TerminalDisplay::askForRoom(int columns, int rows) {
  roomAskedFor_ = true;
  std::string request;
  escape::appendWindowSizeRequest(request, std::max(rows, readout::ScreenModel::kRows),
                                  std::max(columns, readout::ScreenModel::kCols));
  send(request);
  const auto until = std::chrono::steady_clock::now() + kResizeWait;
  for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
    terminal_->waitForRedrawRequest(std::chrono::duration_cast<std::chrono::milliseconds>(until - now));
    terminal_->takeRedrawRequest();
    if (roomEnough(terminal_->size())) return true;
  }
  return false;
}

bool TerminalDisplay::waitForRoom() {
  if (terminal_ == nullptr) return false;
  bool waited = false;
  std::optional<WindowSize> shown;
  for (;;) {
    const std::optional<WindowSize> size = terminal_->size();
    if (roomEnough(size)) break;
    waited = true;
    if (!roomAskedFor_ && askForRoom(size->columns, size->rows)) continue;
    if (!shown || shown->columns != size->columns || shown->rows != size->rows) {
      // Broken into lines at blanks, and autowrap on as well, so a narrow window shows all of it.
      std::string message{escape::kJoined<escape::kResetAttributes, escape::kNoScrollMargins,
                                          escape::kCursorHome, escape::kClearScreen,
                                          escape::kAutowrapOn>};
      message += wrapToWidth(tooSmallMessage(size->columns, size->rows), size->columns);
      message += escape::kAutowrapOff;
      send(message);
      shown = size;
    }
    terminal_->waitForRedrawRequest(std::chrono::milliseconds(500));
    terminal_->takeRedrawRequest();
  }
  if (waited) {
    // Keys typed while the screen could not be seen would answer questions nobody saw.
    terminal_->discardTypedKeys();
    renderer_.invalidate();
  }
  return waited;
}

}  // namespace terminal
