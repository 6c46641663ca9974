#pragma once
// The display adapters' ports and register indexes the viewer programs, named once.
#include <cstdint>

namespace picture::port {

// The VGA's own ports
inline constexpr std::uint16_t kAttribute = 0x3C0;      // index and data writes
inline constexpr std::uint16_t kAttributeRead = 0x3C1;  // data reads
inline constexpr std::uint16_t kSequencerIndex = 0x3C4;
inline constexpr std::uint16_t kSequencerData = 0x3C5;
inline constexpr std::uint16_t kPelMask = 0x3C6;
inline constexpr std::uint16_t kDacWriteIndex = 0x3C8;
inline constexpr std::uint16_t kDacData = 0x3C9;
inline constexpr std::uint16_t kMiscOutputRead = 0x3CC;  // bit 0: colour (3Dxh) ports in use
inline constexpr std::uint16_t kGraphicsIndex = 0x3CE;
inline constexpr std::uint16_t kGraphicsData = 0x3CF;
inline constexpr std::uint16_t kColourStatus = 0x3DA;  // input status 1
inline constexpr std::uint16_t kMonoStatus = 0x3BA;    // input status 1; on the Hercules card too

// The monochrome and colour adapters' ports
inline constexpr std::uint16_t kMonoCrtcIndex = 0x3B4;
inline constexpr std::uint16_t kMonoCrtcData = 0x3B5;
inline constexpr std::uint16_t kMonoModeControl = 0x3B8;
inline constexpr std::uint16_t kHerculesConfig = 0x3BF;
inline constexpr std::uint16_t kColourModeControl = 0x3D8;

// Super-VGA chipsets
inline constexpr std::uint16_t kTsengSegmentSelect = 0x3CD;
inline constexpr std::uint16_t kOakIndex = 0x3DE;

}  // namespace picture::port

namespace picture::reg {

// Sequencer
inline constexpr std::uint8_t kMapMask = 0x02;
inline constexpr std::uint8_t kTridentVersion = 0x0B;       // reading it selects the new mode
inline constexpr std::uint8_t kTridentModeControl1 = 0x0E;  // new mode: the bank, bit 1 inverted

// Graphics controller
inline constexpr std::uint8_t kGraphicsMiscellaneous = 0x06;
inline constexpr std::uint8_t kParadiseBankA = 0x09;  // 4 KB units
inline constexpr std::uint8_t kParadiseLock = 0x0F;

// Attribute controller; the index is written with the palette-address bit set, so the screen
// stays on.
inline constexpr std::uint8_t kAttributePaletteOn = 0x20;
inline constexpr std::uint8_t kTsengAttributeMiscellaneous = 0x16;

// CRTC
inline constexpr std::uint8_t kTsengCrtcExtendedStart = 0x33;

// ATI and Oak extended registers
inline constexpr std::uint8_t kAtiBank = 0xB2;  // bits 1-4
inline constexpr std::uint8_t kOakBank = 0x11;  // low nibble read, high nibble write
// Any index serves the probe: the Oak index port reads back the chip version in bits 5-7.
inline constexpr std::uint8_t kOakProbeIndex = 0x1A;

}  // namespace picture::reg

namespace picture::value {

inline constexpr std::uint8_t kParadiseUnlock = 0x05;
// The Tseng key: 03h to the Hercules configuration port, then A0h to the mode-control port.
inline constexpr std::uint8_t kTsengKeyConfig = 0x03;
inline constexpr std::uint8_t kTsengKeyModeControl = 0xA0;
// Hercules configuration switch
inline constexpr std::uint8_t kHerculesTextOnly = 0x00;
inline constexpr std::uint8_t kHerculesAllowGraphics = 0x01;  // page 1 stays off
// Monochrome and Hercules mode control
inline constexpr std::uint8_t kHerculesGraphicsMode = 0x02;
inline constexpr std::uint8_t kVideoOn = 0x08;
inline constexpr std::uint8_t kBlink = 0x20;
// Bits read back
inline constexpr std::uint8_t kColourPorts = 0x01;       // miscellaneous output
inline constexpr std::uint8_t kVerticalRetrace = 0x08;   // input status 1
inline constexpr std::uint8_t kHerculesVerticalSync = 0x80;  // monochrome status

}  // namespace picture::value
