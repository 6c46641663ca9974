#pragma once
// Port numbers and register indexes of the emulated display adapters, named once for all cards.
#include <cstdint>

namespace pc::ports {

// --- The 6845 CRT controller of the colour and monochrome cards ---------------------------------
// Its index and data registers repeat over the eight ports from the base (index on the even
// ports, data on the odd ones).
inline constexpr std::uint16_t kMonoCrtcBase = 0x3B0;
inline constexpr std::uint16_t kColourCrtcBase = 0x3D0;
inline constexpr std::uint16_t kCrtcPortsDecoded = 8;
inline constexpr std::uint16_t kMonoCrtcIndex = 0x3B4;
inline constexpr std::uint16_t kMonoCrtcData = 0x3B5;
inline constexpr std::uint16_t kColourCrtcIndex = 0x3D4;
inline constexpr std::uint16_t kColourCrtcData = 0x3D5;
namespace crtc6845 {
inline constexpr std::uint8_t kStartAddressHigh = 0x0C;
inline constexpr std::uint8_t kStartAddressLow = 0x0D;
inline constexpr std::uint8_t kCursorHigh = 0x0E;
inline constexpr std::uint8_t kCursorLow = 0x0F;
inline constexpr std::uint8_t kLightPenHigh = 0x10;
inline constexpr std::uint8_t kLightPenLow = 0x11;
inline constexpr std::uint8_t kRegisterCount = 0x12;
}  // namespace crtc6845

// --- Monochrome display adapter and Hercules graphics card ------------------------------------
inline constexpr std::uint16_t kMonoModeControl = 0x3B8;
inline constexpr std::uint16_t kMonoStatus = 0x3BA;
inline constexpr std::uint16_t kHerculesConfig = 0x3BF;
namespace mono_mode {  // bits of the mode control port
inline constexpr std::uint8_t kHighResolution = 0x01;
inline constexpr std::uint8_t kGraphics = 0x02;  // Hercules, when the configuration allows it
inline constexpr std::uint8_t kVideoOn = 0x08;
inline constexpr std::uint8_t kBlink = 0x20;
inline constexpr std::uint8_t kPage1 = 0x80;  // Hercules, when the configuration allows it
}  // namespace mono_mode
namespace mono_status {
inline constexpr std::uint8_t kHorizontalRetrace = 0x01;
inline constexpr std::uint8_t kVerticalSync = 0x80;  // Hercules only
}  // namespace mono_status
namespace hercules_config {
inline constexpr std::uint8_t kAllowGraphics = 0x01;
inline constexpr std::uint8_t kAllowPage1 = 0x02;
}  // namespace hercules_config

// --- Colour graphics adapter --------------------------------------------------------------------
inline constexpr std::uint16_t kCgaModeControl = 0x3D8;
inline constexpr std::uint16_t kCgaColourSelect = 0x3D9;
inline constexpr std::uint16_t kCgaStatus = 0x3DA;
namespace cga_mode {
inline constexpr std::uint8_t kEightyColumns = 0x01;
inline constexpr std::uint8_t kGraphics = 0x02;
inline constexpr std::uint8_t kMonochrome = 0x04;
inline constexpr std::uint8_t kVideoOn = 0x08;
inline constexpr std::uint8_t kHighResolution = 0x10;  // 640 by 200 graphics
inline constexpr std::uint8_t kBlink = 0x20;
}  // namespace cga_mode
namespace cga_colour {
inline constexpr std::uint8_t kColourMask = 0x0F;  // background, or the 640-dot foreground
inline constexpr std::uint8_t kBright = 0x10;
inline constexpr std::uint8_t kPalette1 = 0x20;  // cyan, magenta, white
}  // namespace cga_colour
namespace cga_status {
inline constexpr std::uint8_t kDisplayInactive = 0x01;
inline constexpr std::uint8_t kVerticalRetrace = 0x08;
}  // namespace cga_status

}  // namespace pc::ports
