#pragma once
// What each operation costs in emulated time, in nanoseconds: a 386-class PC with its display
// adapter on the ISA bus. All pacing of the machine follows from these figures.
#include <cstdint>

namespace pc::cost {

inline constexpr std::uint64_t kPortAccess = 1'000;      // one ISA bus cycle
inline constexpr std::uint64_t kIoDelay = 1'000;         // a short jump to let the bus settle
inline constexpr std::uint64_t kMemoryAccess = 100;      // one byte or word move by the program
inline constexpr std::uint64_t kVideoBytePer = 100;      // per byte of a block move into video memory
inline constexpr std::uint64_t kRamBytePer = 25;         // per byte of a block move within RAM
inline constexpr std::uint64_t kBiosCall = 20'000;       // an ordinary BIOS or DOS service
inline constexpr std::uint64_t kModeSet = 3'000'000;     // a BIOS mode set, registers and clearing
inline constexpr std::uint64_t kInterruptFlag = 100;     // CLI or STI

}  // namespace pc::cost
