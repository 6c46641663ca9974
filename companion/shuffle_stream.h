#pragma once
// The random order of one shuffled copy: a stream that depends only on the seed and the copy's
// number, so any set of copies can be counted anywhere (on other threads, in other processes, on
// other machines) and the counts added up.
#include <cstdint>
#include <vector>

namespace companion {

// Puts `symbols` into the order of copy `copy` of seed `seed` (a Fisher-Yates shuffle over a
// SplitMix64 stream, each bound drawn without bias). The result depends on the letters and their
// number, the seed and the copy only, never on the library or the machine.
void shuffleCopy(std::vector<std::uint8_t>& symbols, std::uint64_t seed, std::uint64_t copy);

}  // namespace companion
