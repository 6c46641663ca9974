#pragma once
// The screen and keyboard services every screen of the readout program goes through.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "readout/console/display.h"
#include "readout/console/key_source.h"
#include "readout/console/screen.h"

namespace readout {

struct TextKind {};
struct WholeKind {};
inline constexpr TextKind kText{};
inline constexpr WholeKind kWhole{};

class Console {
 public:
  Console(KeySource& keys, Display& display);

  void setTextMode();
  void setColour(int fg, int bg) { screen_.setColour(fg, bg); }
  void setColour(ColourPair colours) { screen_.setColour(colours.fg, colours.bg); }
  void clearScreen();
  void clearTextArea();
  void moveCursor(std::optional<int> row, std::optional<int> column);
  void printText(std::string_view text);
  void printLine(std::string_view text);
  void printNumber(double number);  // " 12 ", "-3 ", " 2.5 "
  void printSpaces(int n);
  int cursorRow() const { return screen_.cursorRow(); }
  int cursorColumn() const { return screen_.cursorColumn(); }
  void beep();

  // "" when no key waits; 1 character; or 2 (0 and the scan code) for a key without a code.
  std::string pollKey();
  // One character without echo; a key without a character code gives 0 now and its scan code on
  // the next call.
  std::string waitKey();
  // Sleeps until a key is available (the display brought up to date first), without taking it:
  // for loops that poll for keys.
  void awaitKey();

  // The prompt, "? ", one edited line; "Redo from start" (and "Overflow") until the line is good.
  std::string inputField(std::string_view prompt, TextKind);
  std::int16_t inputField(std::string_view prompt, WholeKind);
  // The prompt as given and the whole line as typed.
  std::string inputLine(std::string_view prompt);

  // The readout's slow-down: `steps` steps of `stepLength` each, the display kept up to date.
  void delaySteps(int steps);
  void setStepLength(std::chrono::nanoseconds length) { stepLength_ = length; }
  std::int64_t delayedSteps() const { return delayedSteps_; }

  // Brings the display up to date at once (before waiting for a key, before a child program).
  void flush();
  Display& display() { return display_; }
  const ScreenModel& screen() const { return screen_; }
  ScreenModel& screen() { return screen_; }
  int beeps() const { return beeps_; }

 private:
  std::string editLine();  // echoed line editing up to Enter, then the line end
  std::optional<std::string> takePendingScan();  // the second half of a key waitKey split in two
  void outputDone();       // lets the display keep pace with ongoing output

  KeySource& keys_;
  Display& display_;
  ScreenModel screen_;
  std::optional<char> pendingScan_;
  std::chrono::nanoseconds stepLength_{250'000};
  std::int64_t delayedSteps_ = 0;
  int beeps_ = 0;
};

}  // namespace readout
