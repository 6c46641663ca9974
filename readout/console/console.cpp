#include "readout/console/console.h"

#include <algorithm>

#include "readout/console/number_format.h"
#include "readout/console/pause_until.h"

namespace readout {

Console::Console(KeySource& keys, Display& display) : keys_(keys), display_(display) {}

void Console::outputDone() { display_.update(screen_, false); }

void Console::flush() { display_.update(screen_, true); }

void Console::setTextMode() {
  screen_.setColour(kPlainColours.fg, kPlainColours.bg);
  screen_.clearScreen();
  outputDone();
}

void Console::clearScreen() {
  screen_.clearScreen();
  outputDone();
}

void Console::clearTextArea() {
  screen_.clearTextArea();
  outputDone();
}

void Console::moveCursor(std::optional<int> row, std::optional<int> column) {
  screen_.moveCursor(row, column);
  outputDone();
}

void Console::printText(std::string_view text) {
  screen_.printText(text);
  outputDone();
}

void Console::printLine(std::string_view text) {
  screen_.printLine(text);
  outputDone();
}

void Console::printNumber(double number) {
  screen_.printText(formatNumber(number));
  outputDone();
}

void Console::printSpaces(int n) {
  screen_.printSpaces(n);
  outputDone();
}

void Console::beep() {
  display_.bell();
  ++beeps_;
}

std::optional<std::string> Console::takePendingScan() {
  if (!pendingScan_) return std::nullopt;
  const char scan = *pendingScan_;
  pendingScan_.reset();
  return std::string(1, scan);
}

std::string Console::pollKey() {
  if (std::optional<std::string> scan = takePendingScan()) return *scan;
  outputDone();
  return keys_.pollKey();
}

std::string Console::waitKey() {
  if (std::optional<std::string> scan = takePendingScan()) return *scan;
  flush();
  std::string key;
  do {
    key = keys_.waitKey();
  } while (key.empty());
  if (key.size() >= 2 && key[0] == '\0') {
    pendingScan_ = key[1];
    return std::string(1, '\0');
  }
  return key.substr(0, 1);
}

void Console::awaitKey() {
  if (pendingScan_) return;  // the rest of a split key is already waiting
  flush();
  keys_.awaitKey();
}

void Console::delaySteps(int steps) {
  if (steps <= 0) return;
  delayedSteps_ += steps;
  outputDone();
  if (stepLength_ <= std::chrono::nanoseconds::zero()) return;
  // Sleep in slices short enough for the display to keep pace with the output before the delay:
  // a display may hold an update back for up to 1/60 s, so together with a slice of 10 ms a
  // change is shown within 27 ms, well over 30 times a second.
  constexpr std::chrono::milliseconds kSlice{10};
  const auto deadline = std::chrono::steady_clock::now() + stepLength_ * steps;
  for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
    pauseUntil(std::min<std::chrono::steady_clock::time_point>(now + kSlice, deadline));
    outputDone();
  }
}

}  // namespace readout
