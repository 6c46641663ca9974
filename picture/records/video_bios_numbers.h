#pragma once
// The interrupt 10h functions, BIOS mode numbers and display memory segments the viewer uses,
// named once. Each has the name the emulated PC's pc/adapters/video_bios_numbers.h gives it.
#include <cstdint>

namespace picture::video_bios {

// Functions, in AH
inline constexpr std::uint8_t kSetMode = 0x00;  // AL: the mode
inline constexpr std::uint8_t kGetMode = 0x0F;
inline constexpr std::uint8_t kPalette = 0x10;  // AL: the subfunction
inline constexpr std::uint8_t kStateInformation = 0x1B;
inline constexpr std::uint8_t kVesa = 0x4F;  // AL: the subfunction

constexpr std::uint16_t function(std::uint8_t ah, std::uint8_t al = 0) {
  return static_cast<std::uint16_t>(ah << 8 | al);
}

// Subfunctions, as the whole of AX
inline constexpr std::uint16_t kSetPaletteRegister = function(kPalette, 0x00);
inline constexpr std::uint16_t kSetDacRegister = function(kPalette, 0x10);
inline constexpr std::uint16_t kVesaControllerInformation = function(kVesa, 0x00);
inline constexpr std::uint16_t kVesaModeInformation = function(kVesa, 0x01);
inline constexpr std::uint16_t kVesaSetMode = function(kVesa, 0x02);
inline constexpr std::uint16_t kVesaWindow = function(kVesa, 0x05);

// What a VESA call answers in AX
inline constexpr std::uint16_t kVesaOk = 0x004F;

}  // namespace picture::video_bios

namespace picture::video_modes {

inline constexpr std::uint8_t kColourText = 0x03;  // 80 by 25
inline constexpr std::uint8_t kCga640x200x2 = 0x06;
inline constexpr std::uint8_t kMonoText = 0x07;  // 80 by 25
inline constexpr std::uint8_t kEga640x350x16 = 0x10;
inline constexpr std::uint8_t kVga640x480x16 = 0x12;
inline constexpr std::uint8_t kVga320x200x256 = 0x13;
inline constexpr std::uint16_t kVesa640x480x256 = 0x0101;
// The super-VGA chipsets' own 640 by 480 256-colour modes
inline constexpr std::uint8_t kTseng640x480x256 = 0x2E;
inline constexpr std::uint8_t kOak640x480x256 = 0x53;
inline constexpr std::uint8_t kTrident640x480x256 = 0x5D;
inline constexpr std::uint8_t kParadise640x480x256 = 0x5F;
inline constexpr std::uint8_t kAti640x480x256 = 0x62;

}  // namespace picture::video_modes

namespace picture::segments {

inline constexpr std::uint16_t kGraphics = 0xA000;  // the EGA's and VGA's graphics memory
inline constexpr std::uint16_t kMonoText = 0xB000;  // the monochrome text page, Hercules page 0
inline constexpr std::uint16_t kColourText = 0xB800;  // the colour text page
inline constexpr std::uint16_t kVideoRom = 0xC000;    // the display adapter's option ROM

}  // namespace picture::segments
