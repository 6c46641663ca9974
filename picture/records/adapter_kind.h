#pragma once
// The display adapter in use. For the super-VGA kinds the value is the mode number of their
// 640 by 480 256-colour mode.
#include <cstdint>

#include "picture/records/video_bios_numbers.h"

namespace picture {

enum class AdapterKind : std::int16_t {
  None = -1,
  Cga = 1,
  Ega = 3,
  Hercules = 7,
  Vga = 9,
  Tseng4000 = video_modes::kTseng640x480x256,
  Oak = video_modes::kOak640x480x256,
  Trident8900 = video_modes::kTrident640x480x256,
  Paradise = video_modes::kParadise640x480x256,
  Ati = video_modes::kAti640x480x256,
  Vesa = video_modes::kVesa640x480x256,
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
