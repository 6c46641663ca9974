#pragma once
// DOS's function numbers (AH of interrupt 21h) that the machine answers, named once for its
// services and their trace.
#include <cstdint>

namespace pc::dos {

inline constexpr std::uint8_t kTerminate = 0x00;
inline constexpr std::uint8_t kPrintCharacter = 0x02;
inline constexpr std::uint8_t kPrintString = 0x09;
inline constexpr std::uint8_t kSetVector = 0x25;
inline constexpr std::uint8_t kVersion = 0x30;
inline constexpr std::uint8_t kGetVector = 0x35;
inline constexpr std::uint8_t kExit = 0x4C;
inline constexpr std::uint8_t kProgramPrefix = 0x62;

// AX of a call: the function in AH, its byte argument in AL.
constexpr std::uint16_t call(std::uint8_t function, std::uint8_t al = 0) {
  return static_cast<std::uint16_t>(function << 8 | al);
}

}  // namespace pc::dos
