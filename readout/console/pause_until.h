#pragma once
// The readout's slow-down sleeps through this. One definition per platform, chosen at build time:
// the native build's sleeps the thread (pause_until.cpp); a platform whose one thread must not
// block (the web page) gives its event loop the time instead.
#include <chrono>

namespace readout {

void pauseUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace readout
