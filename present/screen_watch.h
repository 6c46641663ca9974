#pragma once
// When a presenter looks at the emulated PC for a new frame: the one rule the window, the
// terminal and the page follow. A look is due when the display changed since the last one, and
// on a text screen also when a blink phase may have changed it with nothing written.
#include <cstdint>

namespace present {

// How often a presenter looks at a text screen again when nothing else changed: a little more
// often than the fastest blink phase (the cursor's 8 frames, 114 ms at 70 Hz).
inline constexpr double kTextRefreshMs = 110;

enum class Look {
  None,     // nothing can have changed
  Changed,  // the display was written (or the presenter forgot what it showed)
  Blink,    // nothing written, but the text screen's blink phases may have moved on
};

class ScreenWatch {
 public:
  // What is due at `nowMs` (any clock of milliseconds, the same at every call) for a machine whose
  // display is at `displayVersion` and shows text or not.
  Look due(std::uint64_t displayVersion, bool showsText, double nowMs) const;
  // The presenter looked at the machine at `nowMs`, its display at `displayVersion`.
  void looked(std::uint64_t displayVersion, double nowMs);
  // The next look is a whole one (the presenter's screen lost what it showed).
  void forget() { shownVersion_ = kNothingShown; }

 private:
  static constexpr std::uint64_t kNothingShown = ~std::uint64_t{0};
  std::uint64_t shownVersion_ = kNothingShown;
  double lastLookMs_ = 0;
};

}  // namespace present
