#pragma once
// The sixteen colours of a digital RGBI monitor (0xRRGGBB), in the PC's order of colour numbers,
// as the colour and enhanced cards show them and as VEXLOR's terminal draws its text colours:
// intensity adds 55h to every component, and colour 6 is brown rather than dark yellow.
#include <array>
#include <cstdint>

namespace rgbi {

inline constexpr std::array<std::uint32_t, 16> kColours{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace rgbi
