#pragma once
// Where things stand in a picture program's load image (image offset = file offset - 64).
#include <cstdint>

namespace picture {

inline constexpr std::uint16_t kMzHeaderBytes = 64;
inline constexpr std::uint16_t kEntryOffset = 0x0000;        // E9h 9Ah 14h: jump to 149Dh
inline constexpr std::uint16_t kEntryTarget = 0x149D;
inline constexpr std::uint16_t kHeaderOffset = 0x0003;       // PictureHeader, 819 bytes
inline constexpr std::uint16_t kPaletteOffset = 0x0036;      // its last 768 bytes
inline constexpr std::uint16_t kViewerOffset = 0x0336;       // the viewer's region, to 275Fh
inline constexpr std::uint16_t kLastViewerOffset = 0x275F;
inline constexpr std::uint16_t kStackOffset = 0x2760;        // 512 bytes
inline constexpr std::uint16_t kStoredDataOffset = 0x295F;   // what dataOffset holds in the file
inline constexpr std::uint16_t kRowsOffset = 0x2960;         // the picture rows
inline constexpr std::uint16_t kInitialSs = 0x0276;
inline constexpr std::uint16_t kInitialSp = 0x0200;
inline constexpr std::uint16_t kHeaderSignature = 0xA7CE;

// Work areas of the viewer inside its region of the image, zero in the file. The BIOS fills the
// buffers through ES:DI, so they must lie in the emulated memory.
inline constexpr std::uint16_t kFunctionalityBuffer = 0x0400;  // 64 bytes
inline constexpr std::uint16_t kVbeInfoBuffer = 0x0440;        // 256 bytes
inline constexpr std::uint16_t kModeInfoBuffer = 0x0540;       // 256 bytes
// The entry of the viewer's timer-tick handler, for the interrupt vector.
inline constexpr std::uint16_t kTickHandlerOffset = 0x1F00;

}  // namespace picture
