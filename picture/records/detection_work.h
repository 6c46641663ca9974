#pragma once
// The detection probes' work areas, kept for the whole run.
#include <cstdint>

namespace picture {

// Work areas of the probes that live for the whole run.
struct DetectionWork {
  std::uint16_t herculesTicksHigh = 0;
  std::uint16_t herculesTicksLow = 0;
  std::uint16_t tsengModePort = 0;    // mode-control port, later the CRTC base
  std::uint16_t tsengStatusPort = 0;  // input-status port
};

}  // namespace picture
