/*
 * Asks the processor for AVX2 once and keeps the answer for later calls.
 */
#include "companion/series_walk.h"

namespace companion {

bool vectorWalkAvailable() {
#ifdef COMPANION_AVX2_WALK
  static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
  return avx2;
#else
  return false;
#endif
}

}  // namespace companion
