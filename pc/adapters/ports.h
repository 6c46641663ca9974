#pragma once
// Port numbers, register indexes and register bits of the emulated display adapters, named once
// for all cards. The viewer's picture/display/ports.h gives the ports it uses the same names.
#include <cstdint>

namespace pc::ports {

// --- The VGA's own ports ---
inline constexpr std::uint16_t kAttribute = 0x3C0;      // index and data writes, index reads
inline constexpr std::uint16_t kAttributeRead = 0x3C1;  // data reads
inline constexpr std::uint16_t kMiscWrite = 0x3C2;      // writes; reads give input status 0
inline constexpr std::uint16_t kVideoEnable = 0x3C3;
inline constexpr std::uint16_t kSequencerIndex = 0x3C4;
inline constexpr std::uint16_t kSequencerData = 0x3C5;
inline constexpr std::uint16_t kDacMask = 0x3C6;
inline constexpr std::uint16_t kDacReadIndex = 0x3C7;  // writes; reads give the DAC state
inline constexpr std::uint16_t kDacWriteIndex = 0x3C8;
inline constexpr std::uint16_t kDacData = 0x3C9;
inline constexpr std::uint16_t kFeatureRead = 0x3CA;
inline constexpr std::uint16_t kMiscRead = 0x3CC;
inline constexpr std::uint16_t kGraphicsIndex = 0x3CE;
inline constexpr std::uint16_t kGraphicsData = 0x3CF;
inline constexpr std::uint16_t kCrtcIndexMono = 0x3B4;
inline constexpr std::uint16_t kCrtcDataMono = 0x3B5;
inline constexpr std::uint16_t kStatusMono = 0x3BA;  // input status 1; writes: feature control
inline constexpr std::uint16_t kCrtcIndexColour = 0x3D4;
inline constexpr std::uint16_t kCrtcDataColour = 0x3D5;
inline constexpr std::uint16_t kStatusColour = 0x3DA;

// --- The monochrome and colour adapters' mode-control and configuration ports ---
inline constexpr std::uint16_t kModeControlMono = 0x3B8;
inline constexpr std::uint16_t kConfigurationSwitch = 0x3BF;
inline constexpr std::uint16_t kModeControlColour = 0x3D8;
inline constexpr std::uint16_t kColourSelect = 0x3D9;
// The 6845 of the colour and monochrome adapters repeats its index and data registers over the
// eight ports from its base (index on the even ports, data on the odd ones).
inline constexpr std::uint16_t kCrtcBaseMono = 0x3B0;
inline constexpr std::uint16_t kCrtcBaseColour = 0x3D0;
inline constexpr std::uint16_t kCrtcPortsDecoded = 8;

// Bits of the monochrome and Hercules mode control port
namespace mono_mode {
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
inline constexpr std::uint8_t kTextOnly = 0x00;
inline constexpr std::uint8_t kAllowGraphics = 0x01;
inline constexpr std::uint8_t kAllowPage1 = 0x02;  // and maps it at B8000h
}  // namespace hercules_config

// Bits of the colour graphics adapter's mode control, colour select and status ports
namespace cga_mode {
inline constexpr std::uint8_t kEightyColumns = 0x01;
inline constexpr std::uint8_t kGraphics = 0x02;
inline constexpr std::uint8_t kVideoOn = 0x08;
inline constexpr std::uint8_t kHighResolution = 0x10;  // 640 by 200 graphics
inline constexpr std::uint8_t kBlink = 0x20;
}  // namespace cga_mode
namespace cga_colour {
inline constexpr std::uint8_t kColourMask = 0x0F;  // background, or the 640-dot foreground
inline constexpr std::uint8_t kBright = 0x10;
inline constexpr std::uint8_t kPalette1 = 0x20;  // cyan, magenta, white
}  // namespace cga_colour
// Bits of input status 1 of the colour card, the EGA and the VGA (3DAh, or 3BAh in monochrome
// addressing)
namespace input_status {
inline constexpr std::uint8_t kDisplayInactive = 0x01;
inline constexpr std::uint8_t kVerticalRetrace = 0x08;
}  // namespace input_status
// Bit 0 of the miscellaneous output register: the CRTC and status at 3Dxh rather than 3Bxh
namespace misc_output {
inline constexpr std::uint8_t kColourPorts = 0x01;
}  // namespace misc_output
// Bit 5 of the attribute controller's index: the palette address source, clear while the palette
// is loaded (the screen is blank then)
namespace attr_index {
inline constexpr std::uint8_t kScreenOn = 0x20;
}  // namespace attr_index

// --- Super-VGA chipsets ---
inline constexpr std::uint16_t kTsengSegmentSelect = 0x3CD;
inline constexpr std::uint16_t kOakIndex = 0x3DE;
inline constexpr std::uint16_t kOakData = 0x3DF;
inline constexpr std::uint16_t kAtiExtendedIndex = 0x1CE;  // the ROM word at 0010h names it
inline constexpr std::uint16_t kAtiExtendedData = 0x1CF;
// The Tseng key: 03h to the Hercules configuration switch, then A0h to the mode-control port.
namespace tseng_key {
inline constexpr std::uint8_t kConfiguration = 0x03;
inline constexpr std::uint8_t kModeControl = 0xA0;
}  // namespace tseng_key
// The Paradise lock register (PR5)
namespace paradise_lock {
inline constexpr std::uint8_t kUnlockBits = 0x07;
inline constexpr std::uint8_t kUnlock = 0x05;
}  // namespace paradise_lock

}  // namespace pc::ports

namespace pc::reg {

// Sequencer
inline constexpr std::uint8_t kSeqClockingMode = 0x01;
inline constexpr std::uint8_t kSeqMapMask = 0x02;
inline constexpr std::uint8_t kSeqMemoryMode = 0x04;
inline constexpr std::uint8_t kTridentVersion = 0x0B;       // reading it selects the new mode
inline constexpr std::uint8_t kTridentModeControl1 = 0x0E;  // new mode: the 64 KB bank

// Graphics controller
inline constexpr std::uint8_t kGcSetReset = 0x00;
inline constexpr std::uint8_t kGcEnableSetReset = 0x01;
inline constexpr std::uint8_t kGcColourCompare = 0x02;
inline constexpr std::uint8_t kGcDataRotate = 0x03;
inline constexpr std::uint8_t kGcReadMapSelect = 0x04;
inline constexpr std::uint8_t kGcMode = 0x05;
inline constexpr std::uint8_t kGcMiscellaneous = 0x06;  // bits 2-3: the memory map
inline constexpr std::uint8_t kGcColourDontCare = 0x07;
inline constexpr std::uint8_t kGcBitMask = 0x08;
inline constexpr std::uint8_t kParadiseBankA = 0x09;        // PR0A, 4 KB units
inline constexpr std::uint8_t kParadiseFirstLocked = 0x09;  // PR0A to PR4 are behind the lock
inline constexpr std::uint8_t kParadiseLastLocked = 0x0E;
inline constexpr std::uint8_t kParadiseLock = 0x0F;  // PR5: 05h in bits 0-2 unlocks

// Attribute controller
inline constexpr std::uint8_t kAttrModeControl = 0x10;
inline constexpr std::uint8_t kAttrOverscan = 0x11;
inline constexpr std::uint8_t kAttrPlaneEnable = 0x12;
inline constexpr std::uint8_t kAttrHorizontalPanning = 0x13;
inline constexpr std::uint8_t kAttrColourSelect = 0x14;
inline constexpr std::uint8_t kTsengAttrMiscellaneous = 0x16;

// CRTC
inline constexpr std::uint8_t kCrtcOverflow = 0x07;
inline constexpr std::uint8_t kCrtcCursorStart = 0x0A;  // bits 0-4 first line; on the 6845 bits 5-6
inline constexpr std::uint8_t kCrtcCursorEnd = 0x0B;
inline constexpr std::uint8_t kCrtcCursorLineMask = 0x1F;  // the cursor registers' line number
inline constexpr std::uint8_t kCrtcStartHigh = 0x0C;
inline constexpr std::uint8_t kCrtcStartLow = 0x0D;
inline constexpr std::uint8_t kCrtcCursorHigh = 0x0E;
inline constexpr std::uint8_t kCrtcCursorLow = 0x0F;
inline constexpr std::uint8_t kCrtcLightPenHigh = 0x10;  // read only, on the 6845 and the EGA
inline constexpr std::uint8_t kCrtcLightPenLow = 0x11;
inline constexpr std::uint8_t kCrtcVerticalRetraceEnd = 0x11;  // bit 7 protects 0-7
inline constexpr std::uint8_t kTsengCrtcExtendedStart = 0x33;

// ATI extended registers
inline constexpr std::uint8_t kAtiBank = 0xB2;  // bits 1-4

// Oak extended registers
inline constexpr std::uint8_t kOakBank = 0x11;  // bits 0-3 read, bits 4-7 write

}  // namespace pc::reg
