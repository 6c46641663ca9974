#pragma once
// A monitor's raster as an adapter's status port reports it, from the emulated clock: lines of a
// fixed length, the first `visibleLines` of a frame displayed, then vertical sync for `syncLines`
// lines from `syncStart` on.
#include <cstdint>

namespace pc {

struct RasterTiming {
  int totalLines;
  int visibleLines;
  int syncStart;
  int syncLines;
  std::uint64_t lineNanos;
  std::uint64_t activeNanos;  // the displayed part of each line

  struct Beam {
    bool verticalSync;
    bool displayEnabled;  // false in the horizontal and vertical blanking
  };

  constexpr std::uint64_t framePeriod() const {
    return static_cast<std::uint64_t>(totalLines) * lineNanos;
  }

  constexpr Beam at(std::uint64_t nanos) const {
    const std::uint64_t inFrame = nanos % framePeriod();
    const auto line = static_cast<int>(inFrame / lineNanos);
    const std::uint64_t inLine = inFrame % lineNanos;
    return {.verticalSync = line >= syncStart && line < syncStart + syncLines,
            .displayEnabled = line < visibleLines && inLine < activeNanos};
  }
};

}  // namespace pc
