#pragma once
// Setting the graphics mode for an adapter and a picture depth, and filling in its layout.
#include <cstdint>

#include "machine_services/machine_services.h"
#include "picture/records/adapter_kind.h"

namespace picture {

struct Viewer;

inline constexpr std::uint16_t kHerculesCrtcRegisters = 12;
extern const std::uint8_t kHerculesGraphicsCrtc[kHerculesCrtcRegisters];
extern const std::uint8_t kHerculesTextCrtc[kHerculesCrtcRegisters];

// Byte offsets in the VESA mode information block.
inline constexpr std::uint16_t kModeInfoGranularity = 4;
inline constexpr std::uint16_t kModeInfoWindowSize = 6;
inline constexpr std::uint16_t kModeInfoWindowFunction = 12;  // offset word, then segment word
inline constexpr std::uint16_t kModeInfoBytesPerLine = 16;
inline constexpr std::uint16_t kModeInfoHeight = 20;

// False, with nothing written to the display, when the adapter cannot show the picture.
bool setDisplayMode(machine_services::MachineServices& machine, Viewer& viewer, AdapterKind kind,
                    std::int16_t bitsPerPixel);
// Banked row table of the chipset kinds, from screenWidth and screenHeight.
void buildBankedRowTable(Viewer& viewer);
// From the VESA mode information block: log2 of window size over granularity, 0 otherwise.
std::uint16_t vesaBankShift(machine_services::MachineServices& machine, Viewer& viewer);
// Loads the Hercules CRTC from a 12-byte table and fills display memory at B000h.
void programHerculesCrtc(machine_services::MachineServices& machine, std::uint8_t modeControl,
                         const std::uint8_t* table, std::uint16_t fillWord,
                         std::uint16_t fillCount);

}  // namespace picture
