/*
 * Blocks the calling thread; a deadline already past returns at once.
 */
#include "readout/console/pause_until.h"

#include <thread>

namespace readout {

void pauseUntil(std::chrono::steady_clock::time_point deadline) {
  std::this_thread::sleep_until(deadline);
}

}  // namespace readout
