/*
 * Serves the BIOS video calls of a colour graphics card by driving the card through its ports and
 * the emulated address space. A call is dispatched on AH, and a mode set looks its number up in a
 * constant table whose entry supplies the port values, the fill for display memory and the record
 * kept in the BIOS data area. Power-on goes through the same mode set as a program's call, so both
 * leave the card and the data area in step. What a call returns is its cost in emulated time;
 * results for the program go back in the registers.
 */
#include "pc/adapters/cga_bios.h"

#include <algorithm>

#include "pc/adapters/ports.h"
#include "pc/adapters/video_bios_numbers.h"
#include "pc/board/bios_data_area.h"
#include "pc/board/costs.h"

namespace pc {
namespace {

struct CgaMode {
  std::uint8_t number;
  std::uint8_t modeControl;
  std::uint8_t colourSelect;
  std::array<std::uint8_t, 16> crtc;
  // In text mode 0720h puts 20h, a space, at the even address and the attribute 07h after it.
  std::uint16_t fillWord;  // what the mode set clears the 16 KB to
  std::uint16_t regenBytes;
};

constexpr std::uint8_t kColumns = 80;
constexpr std::uint16_t kCursorType = 0x0607;
// 4000h bytes make 2000h words, so the last offset written is 3FFEh and the 16-bit offset never
// wraps.
constexpr std::uint16_t kClearedWords = Cga::kMemoryBytes / 2;

constexpr std::array kModes{
    CgaMode{.number = video_modes::kColourText,
            .modeControl = 0x29,
            .colourSelect = 0x30,
            .crtc = {0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07, 0x06, 0x07, 0x00,
                     0x00, 0x00, 0x00},
            .fillWord = 0x0720,
            .regenBytes = 0x1000},
    CgaMode{.number = video_modes::kCga640x200x2,
            .modeControl = 0x1E,
            .colourSelect = 0x3F,
            .crtc = {0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01, 0x06, 0x07, 0x00,
                     0x00, 0x00, 0x00},
            .fillWord = 0x0000,
            .regenBytes = 0x4000},
};

std::uint8_t low(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

}  // namespace

CgaBios::CgaBios(Cga& cga, AddressSpace& memory) : cga_(cga), memory_(memory) {}

void CgaBios::buildRom(std::span<std::uint8_t> rom) const {
  std::fill(rom.begin(), rom.end(), PortBus::kFloatingBus);  // no option ROM answers there
}

void CgaBios::powerOn() {
  bios_data::setEquipmentDisplay(memory_, bios_data::kEquipmentColour80);
  setMode(video_modes::kColourText);
}

// An unknown number returns false before any port or memory is touched, so the mode in force
// stays. The number is matched whole: 83h finds no entry.
bool CgaBios::setMode(std::uint8_t number) {
  const auto mode = std::find_if(kModes.begin(), kModes.end(),
                                 [number](const CgaMode& m) { return m.number == number; });
  if (mode == kModes.end()) return false;
  // The display is off while the registers change and the memory is cleared.
  cga_.out(ports::kModeControlColour,
           static_cast<std::uint8_t>(mode->modeControl & ~ports::cga_mode::kVideoOn));
  for (std::uint8_t i = 0; i < mode->crtc.size(); ++i) {
    // The index goes out before each value, because the data port writes whichever register was
    // selected last.
    cga_.out(ports::kCrtcIndexColour, i);
    cga_.out(ports::kCrtcDataColour, mode->crtc[i]);
  }
  for (std::uint16_t w = 0; w < kClearedWords; ++w) {
    memory_.writeWord(segments::kColourText, static_cast<std::uint16_t>(2 * w), mode->fillWord);
  }
  cga_.out(ports::kModeControlColour, mode->modeControl);
  cga_.out(ports::kColourSelect, mode->colourSelect);
  currentMode_ = number;
  bios_data::writeVideoModeData(memory_, {.mode = number,
                                          .columns = kColumns,
                                          .regenBytes = mode->regenBytes,
                                          .cursorType = kCursorType,
                                          .crtcBase = ports::kCrtcIndexColour,
                                          .modeControl = mode->modeControl,
                                          .colourSelect = mode->colourSelect});
  return true;
}

std::uint64_t CgaBios::call(machine_services::Regs& r) {
  switch (r.ax >> 8) {
    case video_bios::kSetMode:
      return setMode(low(r.ax)) ? cost::kModeSet : cost::kBiosCall;
    case video_bios::kGetMode:
      // AH carries the columns and AL the mode: 5003h in mode 03h.
      r.ax = static_cast<std::uint16_t>((kColumns << 8) | low(currentMode_));
      r.bx = static_cast<std::uint16_t>(r.bx & 0x00FF);  // BH: active page 0
      return cost::kBiosCall;
    default:
      return cost::kBiosCall;  // no such service: the registers stay as they were
  }
}

// Both arguments are ignored, so the caller finds its registers unchanged and pays only for the
// call.
std::uint64_t CgaBios::windowCall(machine_services::FarPtr, machine_services::Regs&) { return cost::kBiosCall; }

}  // namespace pc
