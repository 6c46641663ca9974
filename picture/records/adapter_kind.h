#pragma once
// The display adapter in use. For the super-VGA kinds the value is the mode number of their
// 640 by 480 256-colour mode.
#include <cstdint>

namespace picture {

enum class AdapterKind : std::int16_t {
  None = -1,
  Cga = 1,
  Ega = 3,
  Hercules = 7,
  Vga = 9,
  Tseng4000 = 0x2E,
  Oak = 0x53,
  Trident8900 = 0x5D,
  Paradise = 0x5F,
  Ati = 0x62,
  Vesa = 0x101,
};

// The six kinds drawn through 64 KB banks at A000h.
constexpr bool isSuperVga(AdapterKind kind) {
  switch (kind) {
    case AdapterKind::Tseng4000:
    case AdapterKind::Oak:
    case AdapterKind::Trident8900:
    case AdapterKind::Paradise:
    case AdapterKind::Ati:
    case AdapterKind::Vesa:
      return true;
    default:
      return false;
  }
}

constexpr std::uint16_t modeNumber(AdapterKind kind) {
  return static_cast<std::uint16_t>(static_cast<std::int16_t>(kind));
}

}  // namespace picture
