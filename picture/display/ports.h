#pragma once
// The display adapters' ports, register indexes and register bits the viewer programs, named once.
// Each has the name the emulated PC's pc/adapters/ports.h gives it.
#include <cstdint>

namespace picture::ports {

// The VGA's own ports
inline constexpr std::uint16_t kAttribute = 0x3C0;      // index and data writes
inline constexpr std::uint16_t kAttributeRead = 0x3C1;  // data reads
inline constexpr std::uint16_t kSequencerIndex = 0x3C4;
inline constexpr std::uint16_t kSequencerData = 0x3C5;
inline constexpr std::uint16_t kDacMask = 0x3C6;
inline constexpr std::uint16_t kDacWriteIndex = 0x3C8;
inline constexpr std::uint16_t kDacData = 0x3C9;
inline constexpr std::uint16_t kMiscRead = 0x3CC;
inline constexpr std::uint16_t kGraphicsIndex = 0x3CE;
inline constexpr std::uint16_t kGraphicsData = 0x3CF;
inline constexpr std::uint16_t kCrtcIndexMono = 0x3B4;
inline constexpr std::uint16_t kCrtcDataMono = 0x3B5;
inline constexpr std::uint16_t kStatusMono = 0x3BA;  // input status 1; on the Hercules card too
inline constexpr std::uint16_t kStatusColour = 0x3DA;

// The monochrome and colour adapters' mode-control and configuration ports
inline constexpr std::uint16_t kModeControlMono = 0x3B8;
inline constexpr std::uint16_t kConfigurationSwitch = 0x3BF;  // the Hercules card's
inline constexpr std::uint16_t kModeControlColour = 0x3D8;

// Bits of the monochrome and Hercules mode control port
namespace mono_mode {
inline constexpr std::uint8_t kGraphics = 0x02;  // Hercules, when the configuration allows it
inline constexpr std::uint8_t kVideoOn = 0x08;
inline constexpr std::uint8_t kBlink = 0x20;
}  // namespace mono_mode
namespace mono_status {
inline constexpr std::uint8_t kVerticalSync = 0x80;  // Hercules only
}  // namespace mono_status
namespace hercules_config {
inline constexpr std::uint8_t kTextOnly = 0x00;
inline constexpr std::uint8_t kAllowGraphics = 0x01;  // page 1 stays off
}  // namespace hercules_config
// Bits of input status 1 of the colour card, the EGA and the VGA
namespace input_status {
inline constexpr std::uint8_t kVerticalRetrace = 0x08;
}  // namespace input_status
// Bit 0 of the miscellaneous output register: the CRTC and status at 3Dxh rather than 3Bxh
namespace misc_output {
inline constexpr std::uint8_t kColourPorts = 0x01;
}  // namespace misc_output
// Bit 5 of the attribute controller's index: the palette address source. The viewer writes the
// index with it set, so the screen stays on.
namespace attr_index {
inline constexpr std::uint8_t kScreenOn = 0x20;
}  // namespace attr_index

// Super-VGA chipsets
inline constexpr std::uint16_t kTsengSegmentSelect = 0x3CD;
inline constexpr std::uint16_t kOakIndex = 0x3DE;
// The Tseng key: 03h to the Hercules configuration switch, then A0h to the mode-control port.
namespace tseng_key {
inline constexpr std::uint8_t kConfiguration = 0x03;
inline constexpr std::uint8_t kModeControl = 0xA0;
}  // namespace tseng_key
// The Paradise lock register (PR5)
namespace paradise_lock {
inline constexpr std::uint8_t kUnlock = 0x05;
}  // namespace paradise_lock

}  // namespace picture::ports

namespace picture::reg {

// Sequencer
inline constexpr std::uint8_t kSeqMapMask = 0x02;
inline constexpr std::uint8_t kTridentVersion = 0x0B;       // reading it selects the new mode
// What the version register reads on the 8800CS, a Trident without the 8900's bank register.
inline constexpr std::uint8_t kTridentVersion8800CS = 0x02;
inline constexpr std::uint8_t kTridentModeControl1 = 0x0E;  // new mode: the bank, bit 1 inverted

// Graphics controller
inline constexpr std::uint8_t kGcMiscellaneous = 0x06;
inline constexpr std::uint8_t kParadiseBankA = 0x09;  // 4 KB units
inline constexpr std::uint8_t kParadiseLock = 0x0F;

// Attribute controller
inline constexpr std::uint8_t kTsengAttrMiscellaneous = 0x16;

// CRTC
inline constexpr std::uint8_t kTsengCrtcExtendedStart = 0x33;

// ATI and Oak extended registers
inline constexpr std::uint8_t kAtiBank = 0xB2;  // bits 1-4
inline constexpr std::uint8_t kOakBank = 0x11;  // low nibble read, high nibble write
// Any index serves the probe: the Oak index port reads back the chip version in bits 5-7.
inline constexpr std::uint8_t kOakProbeIndex = 0x1A;

}  // namespace picture::reg
