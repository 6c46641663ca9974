#pragma once
// The geometry of the graphics mode in use and where each of its rows starts.
#include <cstdint>

namespace picture {

inline constexpr std::uint16_t kRowTableWords = 960;  // 1920 bytes
inline constexpr std::uint16_t kMaxBankedRows = kRowTableWords / 2;
inline constexpr std::uint16_t kNoBank = 0xFFFF;

struct ScreenLayout {
  std::uint16_t atiExtendedPort = 0;
  std::int16_t screenWidth = 0;
  std::int16_t screenHeight = 0;
  std::int16_t screenRowBytes = 0;
  std::uint16_t videoSegment = 0;
  // Linear modes: one offset per row. Banked modes: per row the window offset, then the bank
  // word (low byte the 64 KB bank, high byte non-zero when the row may cross into the next bank).
  std::uint16_t rowTable[kRowTableWords] = {};
  std::uint16_t currentBank = kNoBank;
  std::uint16_t bankShift = 0;  // VESA: bank number to window position in granularity units
};

inline std::uint16_t bankedRowOffset(const ScreenLayout& layout, std::uint16_t row) {
  return layout.rowTable[2 * row];
}
inline std::uint16_t bankedRowBank(const ScreenLayout& layout, std::uint16_t row) {
  return layout.rowTable[2 * row + 1];
}

}  // namespace picture
