#pragma once
// Where things lie in the system BIOS ROM (segment F000h): the entry points of the BIOS's and
// DOS's handlers, at the fixed offsets a PC's BIOS gives the ones it has, and the numbers of the
// native services their service instructions ask for (pc/cpu/cpu8086.h).
#include <cstdint>

namespace pc::system_rom {

inline constexpr std::uint16_t kSegment = 0xF000;

// Handler entry points (offsets in kSegment).
inline constexpr std::uint16_t kDosDivideOverflow = 0xC000;  // DOS's interrupt 0
inline constexpr std::uint16_t kDosTerminate = 0xC020;       // interrupt 20h
inline constexpr std::uint16_t kDos = 0xC040;                // interrupt 21h
inline constexpr std::uint16_t kVesaWindow = 0xC100;  // where the video ROM's window function leads
inline constexpr std::uint16_t kKeyboardIrq = 0xE987;  // interrupt 09h
inline constexpr std::uint16_t kKeyboard = 0xE82E;     // interrupt 16h
inline constexpr std::uint16_t kVideo = 0xF065;        // interrupt 10h
inline constexpr std::uint16_t kTimeOfDay = 0xFE6E;    // interrupt 1Ah
inline constexpr std::uint16_t kTimerIrq = 0xFEA5;     // interrupt 08h
inline constexpr std::uint16_t kIret = 0xFF53;         // every other vector, 1Ch among them

// The native services of the ROM's service instructions.
enum Service : std::uint8_t {
  kVideoService = 1,       // interrupt 10h
  kVesaWindowService,      // the VESA window function's far call
  kKeyboardService,        // interrupt 16h, all but the key wait
  kKeyWaitService,         // interrupt 16h AH 00h or 10h: the wait begins
  kKeyTakeService,         // ZF clear and AX the key when one is there; ZF set when not
  kTimeOfDayService,       // interrupt 1Ah
  kTimerTickService,       // interrupt 08h: counts the BIOS tick
  kDosService,             // interrupt 21h
  kDosTerminateService,    // interrupt 20h
  kDivideOverflowService,  // DOS's interrupt 0: the message and the end of the program
};

}  // namespace pc::system_rom
