#pragma once
// What makes a field read from a file acceptable as a Diskfile's ciphertext.
#include <cstddef>

namespace readout {

// A field shorter than this is not a Diskfile.
inline constexpr std::size_t kShortestDiskfileText = 3;

}  // namespace readout
