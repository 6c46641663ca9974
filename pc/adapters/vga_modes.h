#pragma once
// The display modes this video BIOS sets: register values, scan-out geometry, and the default
// colours it loads with them.
#include <array>
#include <cstdint>

#include "pc/adapters/vga.h"

namespace pc {

enum class DefaultColours { Cga64, Ega64, Vga256 };

struct BiosMode {
  std::uint16_t number;  // BIOS mode number, or the VESA mode number
  VgaModeRegisters registers;
  ScanGeometry geometry;
  DefaultColours colours;     // the geometry's columns and rows are the BIOS's too
  std::uint16_t regenBytes;   // one page of display memory
  std::uint8_t scanLineCode;  // for the state information: 0 = 200, 1 = 350, 2 = 400, 3 = 480
  std::uint16_t colourCount;
  std::uint8_t pages;
};

// The mode with this number, or nullptr when this BIOS has no such mode.
const BiosMode* findVgaMode(std::uint16_t number);

// A 6-bit EGA colour value (bits rgbRGB) as DAC components.
DacEntry egaColour(std::uint8_t value);
// The DAC contents of the 200-line CGA modes: bit 4 is the intensity, bits 0-2 blue, green, red.
DacEntry cgaColour(std::uint8_t value);
// The DAC contents the BIOS loads for the 256-colour modes.
const std::array<DacEntry, 256>& defaultDac256();

}  // namespace pc
