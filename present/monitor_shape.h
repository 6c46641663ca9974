#pragma once
// What the presenters share about the emulated monitor: every display mode fills the 4:3 tube of
// the time, whatever its pixel count (320x200, 640x350 and 720x348 have pixels that are not
// square).
namespace present {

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
