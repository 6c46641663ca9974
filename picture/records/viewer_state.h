#pragma once
// What the switches set and the start-up steps pass on. The countdown, the exit code and the
// key flag are shared with the timer-tick handler, which the program reads only with interrupts
// off (picture/wait.cpp).
#include <cstdint>

#include "picture/records/adapter_kind.h"

namespace picture {

inline constexpr std::int16_t kWaitForKey = -1;

struct ViewerState {
  AdapterKind adapter = AdapterKind::None;
  std::uint8_t keepGraphics = 0;        // FFh after /DIS
  std::int16_t waitSeconds = kWaitForKey;  // -1 key, 0 none, 1..99 timed
  std::uint8_t fade = 0;                // FFh after /FAD
  std::uint16_t keyEndsWait = 0;  // FFFFh after /KEY
  std::uint8_t exitCode = 0;
  std::uint16_t tickCountdown = 0;  // ticks still to wait, 0 when idle
};

}  // namespace picture
