#pragma once
// The program segment prefix DOS builds before a program's image: its size and the fields the
// loader fills and the viewer reads, by offset from its start.
#include <cstdint>

namespace machine_services {

inline constexpr std::uint16_t kPrefixBytes = 0x100;
inline constexpr std::uint16_t kPrefixParagraphs = kPrefixBytes / 16;
inline constexpr std::uint16_t kExitCallField = 0x0000;   // INT 20h
inline constexpr std::uint16_t kMemoryTopField = 0x0002;  // the segment just past the program's memory
inline constexpr std::uint16_t kDosCallField = 0x0050;    // INT 21h, RETF
// The names of the two default file control blocks, blank when the command line gives none.
inline constexpr std::uint16_t kFirstFcbNameField = 0x005D;
inline constexpr std::uint16_t kSecondFcbNameField = 0x006D;
inline constexpr std::uint16_t kFcbNameBytes = 11;
// The command tail: its length, then its text ended by a carriage return.
inline constexpr std::uint16_t kTailLength = 0x0080;
inline constexpr std::uint16_t kTailText = 0x0081;

}  // namespace machine_services
