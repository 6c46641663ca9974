#pragma once
// What the presenters share about the emulated monitor: every display mode fills the 4:3 tube of
// the time, whatever its pixel count (320x200, 640x350 and 720x348 have pixels that are not
// square), and a text screen changes with its blink phases even when nothing is written.
namespace present {

// How often a presenter looks at a text screen again when nothing else changed: a little more
// often than the fastest blink phase (the cursor's 8 frames, 114 ms at 70 Hz).
inline constexpr int kTextRefreshMs = 110;

inline constexpr int kMonitorAspectWidth = 4;
inline constexpr int kMonitorAspectHeight = 3;

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Box&) const = default;
};

// The largest 4:3 box inside `width` by `height` square units, centred (bars left and right, or
// above and below).
Box monitorBox(int width, int height);

}  // namespace present
