#pragma once
// Byte offsets in the two blocks the VESA BIOS fills in at ES:DI.
#include <cstdint>

namespace pc {

// Function 4F00h: the controller information, 256 bytes.
namespace vbe_info {
inline constexpr std::uint16_t kBytes = 256;
inline constexpr std::uint16_t kSignature = 0;  // "VESA"
inline constexpr std::uint16_t kVersion = 4;
inline constexpr std::uint16_t kOemString = 6;  // offset word, then segment word
inline constexpr std::uint16_t kCapabilities = 10;
inline constexpr std::uint16_t kModeList = 14;  // offset word, then segment word
inline constexpr std::uint16_t kMemory64Kb = 18;
}  // namespace vbe_info

// Function 4F01h: the mode information, 256 bytes.
namespace mode_info {
inline constexpr std::uint16_t kBytes = 256;
inline constexpr std::uint16_t kAttributes = 0;
inline constexpr std::uint16_t kWindowAAttributes = 2;
inline constexpr std::uint16_t kWindowBAttributes = 3;
inline constexpr std::uint16_t kGranularityKb = 4;
inline constexpr std::uint16_t kWindowSizeKb = 6;
inline constexpr std::uint16_t kWindowASegment = 8;
inline constexpr std::uint16_t kWindowBSegment = 10;
inline constexpr std::uint16_t kWindowFunction = 12;  // offset word, then segment word
inline constexpr std::uint16_t kBytesPerLine = 16;
inline constexpr std::uint16_t kWidth = 18;
inline constexpr std::uint16_t kHeight = 20;
inline constexpr std::uint16_t kCellWidth = 22;
inline constexpr std::uint16_t kCellHeight = 23;
inline constexpr std::uint16_t kPlanes = 24;
inline constexpr std::uint16_t kBitsPerPixel = 25;
inline constexpr std::uint16_t kBanks = 26;
inline constexpr std::uint16_t kMemoryModel = 27;
inline constexpr std::uint16_t kBankSizeKb = 28;
inline constexpr std::uint16_t kImagePages = 29;  // beyond the first
inline constexpr std::uint16_t kReserved = 30;
}  // namespace mode_info

}  // namespace pc
