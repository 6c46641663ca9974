#pragma once
// Interrupt 10h's function numbers, the BIOS mode numbers and the display memory segments, named
// once for the emulated BIOSes. The viewer's picture/records/video_bios_numbers.h gives the ones it
// calls the same names.
#include <cstdint>

namespace pc::video_bios {

// Functions, in AH
inline constexpr std::uint8_t kSetMode = 0x00;  // AL: the mode, bit 7 set to keep the memory
inline constexpr std::uint8_t kGetMode = 0x0F;
inline constexpr std::uint8_t kPalette = 0x10;  // AL: the subfunction
inline constexpr std::uint8_t kDisplayCombination = 0x1A;
inline constexpr std::uint8_t kStateInformation = 0x1B;
inline constexpr std::uint8_t kVesa = 0x4F;  // AL: the subfunction

inline constexpr std::uint8_t kKeepMemory = 0x80;         // in AL of the mode set
inline constexpr std::uint16_t kVesaKeepMemory = 0x8000;  // in BX of the VESA mode set
inline constexpr std::uint16_t kVesaModeBits = 0x3FFF;    // of a VESA mode number in BX or CX
// The display combination code of a VGA with a colour display (function 1Ah, and the state
// information of function 1Bh). A function that exists answers its own number in AL.
inline constexpr std::uint8_t kVgaColourDisplay = 0x08;

constexpr std::uint16_t function(std::uint8_t ah, std::uint8_t al = 0) {
  return static_cast<std::uint16_t>(ah << 8 | al);
}

// Subfunctions, as the whole of AX
inline constexpr std::uint16_t kSetPaletteRegister = function(kPalette, 0x00);
inline constexpr std::uint16_t kSetOverscan = function(kPalette, 0x01);
inline constexpr std::uint16_t kGetPaletteRegister = function(kPalette, 0x07);
inline constexpr std::uint16_t kSetDacRegister = function(kPalette, 0x10);
inline constexpr std::uint16_t kGetDacRegister = function(kPalette, 0x15);
inline constexpr std::uint16_t kVesaControllerInformation = function(kVesa, 0x00);
inline constexpr std::uint16_t kVesaModeInformation = function(kVesa, 0x01);
inline constexpr std::uint16_t kVesaSetMode = function(kVesa, 0x02);
inline constexpr std::uint16_t kVesaGetMode = function(kVesa, 0x03);
inline constexpr std::uint16_t kVesaWindow = function(kVesa, 0x05);

// What a VESA call answers in AX
inline constexpr std::uint16_t kVesaOk = 0x004F;
inline constexpr std::uint16_t kVesaFailed = 0x014F;

}  // namespace pc::video_bios

namespace pc::video_modes {

inline constexpr std::uint8_t kColourText = 0x03;  // 80 by 25
inline constexpr std::uint8_t kCga640x200x2 = 0x06;
inline constexpr std::uint8_t kMonoText = 0x07;  // 80 by 25
inline constexpr std::uint8_t kEga640x350x16 = 0x10;
inline constexpr std::uint8_t kVga640x480x16 = 0x12;
inline constexpr std::uint8_t kVga320x200x256 = 0x13;
inline constexpr std::uint16_t kVesa640x400x256 = 0x0100;
inline constexpr std::uint16_t kVesa640x480x256 = 0x0101;
// The super-VGA chipsets' own 640 by 480 256-colour modes
inline constexpr std::uint8_t kTseng640x480x256 = 0x2E;
inline constexpr std::uint8_t kOak640x480x256 = 0x53;
inline constexpr std::uint8_t kTrident640x480x256 = 0x5D;
inline constexpr std::uint8_t kParadise640x480x256 = 0x5F;
inline constexpr std::uint8_t kAti640x480x256 = 0x62;

}  // namespace pc::video_modes

namespace pc::segments {

inline constexpr std::uint16_t kGraphics = 0xA000;  // the EGA's and VGA's graphics memory
inline constexpr std::uint16_t kMonoText = 0xB000;  // the monochrome text page, Hercules page 0
inline constexpr std::uint16_t kColourText = 0xB800;  // the colour text page, Hercules page 1
inline constexpr std::uint16_t kVideoRom = 0xC000;    // the display adapter's option ROM

constexpr std::uint32_t physical(std::uint16_t segment) { return std::uint32_t{segment} << 4; }

}  // namespace pc::segments
