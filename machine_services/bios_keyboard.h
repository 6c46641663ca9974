#pragma once
// The keyboard functions of interrupt 16h, in AH.
#include <cstdint>

namespace machine_services::keyboard {

inline constexpr std::uint8_t kRead = 0x00;  // waits for a key and takes it
inline constexpr std::uint8_t kCheck = 0x01;  // answers whether a key waits, and leaves it
inline constexpr std::uint8_t kShiftFlags = 0x02;
// The enhanced keyboard's forms of the three.
inline constexpr std::uint8_t kExtendedRead = 0x10;
inline constexpr std::uint8_t kExtendedCheck = 0x11;
inline constexpr std::uint8_t kExtendedShiftFlags = 0x12;

}  // namespace machine_services::keyboard
