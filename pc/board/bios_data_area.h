#pragma once
// The BIOS data area at 0040h: the fields the system BIOS keeps (equipment, memory size, the
// timer count) and the video fields that the motherboard BIOS of the colour and monochrome cards,
// and the EGA and VGA BIOSes, keep for the mode they set.
#include <cstdint>

#include "pc/board/address_space.h"

namespace pc::bios_data {

inline constexpr std::uint16_t kSegment = 0x0040;
inline constexpr std::uint16_t kEquipment = 0x10;
inline constexpr std::uint16_t kMemoryKb = 0x13;  // KB of conventional memory
inline constexpr std::uint16_t kVideoMode = 0x49;
inline constexpr std::uint16_t kColumns = 0x4A;
inline constexpr std::uint16_t kRegenBytes = 0x4C;
inline constexpr std::uint16_t kPageOffset = 0x4E;
inline constexpr std::uint16_t kCursorPositions = 0x50;  // eight pages, a word each
inline constexpr std::uint16_t kCursorType = 0x60;
inline constexpr std::uint16_t kActivePage = 0x62;
inline constexpr std::uint16_t kCrtcBase = 0x63;
inline constexpr std::uint16_t kModeControl = 0x65;
inline constexpr std::uint16_t kColourSelect = 0x66;
inline constexpr std::uint16_t kTimerTicksLow = 0x6C;  // ticks since midnight, low word
inline constexpr std::uint16_t kTimerTicksHigh = 0x6E;
inline constexpr std::uint16_t kMidnightPassed = 0x70;
inline constexpr std::uint16_t kRowsLessOne = 0x84;  // EGA and later
inline constexpr std::uint16_t kCharacterHeight = 0x85;
inline constexpr std::uint16_t kEgaInformation = 0x87;
inline constexpr std::uint16_t kEgaSwitches = 0x88;
inline constexpr std::uint16_t kVgaFlags = 0x89;  // VGA
inline constexpr std::uint16_t kDisplayCombinationIndex = 0x8A;

// What the EGA and VGA BIOSes keep in the EGA information and switches bytes: 256 KB of display
// memory with this adapter active, and an enhanced colour display.
inline constexpr std::uint8_t kEgaInformation256Kb = 0x60;
inline constexpr std::uint8_t kEgaSwitchesEnhancedDisplay = 0x09;

// Bits 4-5 of the equipment word: the display the system BIOS drives at power-on.
inline constexpr std::uint16_t kEquipmentDisplayBits = 0x30;
inline constexpr std::uint16_t kEquipmentOwnBios = 0x00;  // an EGA or later, with its own BIOS
inline constexpr std::uint16_t kEquipmentColour80 = 0x20;
// The equipment word at power-on: an 80 by 25 colour display, with bits 1-2 (a coprocessor and a
// pointing device) set.
inline constexpr std::uint16_t kEquipmentAtPowerOn = kEquipmentColour80 | 0x0006;
inline constexpr std::uint16_t kEquipmentMonochrome = 0x30;

struct VideoModeData {
  std::uint8_t mode;
  std::uint8_t columns;
  std::uint16_t regenBytes;
  std::uint16_t cursorType;  // start line in the high byte, end line in the low byte
  std::uint16_t crtcBase;    // the CRTC index port
  std::uint8_t modeControl;
  std::uint8_t colourSelect;
};

inline void writeVideoModeData(AddressSpace& memory, const VideoModeData& data) {
  memory.write(kSegment, kVideoMode, data.mode);
  memory.writeWord(kSegment, kColumns, data.columns);
  memory.writeWord(kSegment, kRegenBytes, data.regenBytes);
  memory.writeWord(kSegment, kPageOffset, 0);
  for (std::uint16_t page = 0; page < 8; ++page) {
    memory.writeWord(kSegment, static_cast<std::uint16_t>(kCursorPositions + 2 * page), 0);
  }
  memory.writeWord(kSegment, kCursorType, data.cursorType);
  memory.write(kSegment, kActivePage, 0);
  memory.writeWord(kSegment, kCrtcBase, data.crtcBase);
  memory.write(kSegment, kModeControl, data.modeControl);
  memory.write(kSegment, kColourSelect, data.colourSelect);
}

inline void setEquipmentDisplay(AddressSpace& memory, std::uint16_t display) {
  const std::uint16_t equipment = memory.readWord(kSegment, kEquipment);
  memory.writeWord(kSegment, kEquipment,
                   static_cast<std::uint16_t>((equipment & ~kEquipmentDisplayBits) | display));
}

}  // namespace pc::bios_data
