/*
 * Sets up and reports the one text mode of a monochrome card. Power-on and the set-mode call share
 * one routine, which programs the card through its ports, blanks text memory through the address
 * space and then records the mode in the BIOS data area. Other calls change at most AX and BX.
 */
#include "pc/adapters/monochrome_bios.h"

#include <algorithm>
#include <array>

#include "pc/adapters/ports.h"
#include "pc/board/bios_data_area.h"
#include "pc/board/costs.h"

namespace pc {
namespace {

constexpr std::uint8_t kModeControl =
    ports::mono_mode::kHighResolution | ports::mono_mode::kVideoOn | ports::mono_mode::kBlink;
// Values for registers 0 to 15, in index order. They must agree with Monochrome::kTiming: 26 rows
// of 14 lines plus 6 make 370 lines, of which 25 * 14 = 350 show. Entries 0Ah and 0Bh match
// kCursorType.
constexpr std::array<std::uint8_t, 16> kTextCrtc{0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19,
                                                 0x02, 0x0D, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x00};
constexpr std::uint8_t kColumns = 80;
constexpr std::uint16_t kCursorType = 0x0B0C;
constexpr std::uint16_t kBlank = 0x0720;  // a space on the normal attribute
// 2048 words, 48 more than the 80 by 25 cells; on a Hercules card the memory beyond 4 KB keeps its
// contents.
constexpr std::uint16_t kClearedWords = Monochrome::kTextMemoryBytes / 2;

}  // namespace

MonochromeBios::MonochromeBios(Monochrome& card, AddressSpace& memory)
    : card_(card), memory_(memory) {}

void MonochromeBios::buildRom(std::span<std::uint8_t> rom) const {
  std::fill(rom.begin(), rom.end(), PortBus::kFloatingBus);  // no option ROM answers there
}

void MonochromeBios::powerOn() {
  bios_data::setEquipmentDisplay(memory_, bios_data::kEquipmentMonochrome);
  setTextMode();
}

void MonochromeBios::setTextMode() {
  // Writes 21h, keeping video off until the 6845 and memory are ready; 29h below turns it on.
  card_.out(ports::kModeControlMono,
            static_cast<std::uint8_t>(kModeControl & ~ports::mono_mode::kVideoOn));
  for (std::uint8_t i = 0; i < kTextCrtc.size(); ++i) {
    card_.out(ports::kCrtcIndexMono, i);
    card_.out(ports::kCrtcDataMono, kTextCrtc[i]);
  }
  for (std::uint16_t w = 0; w < kClearedWords; ++w) {
    memory_.writeWord(segments::kMonoText, static_cast<std::uint16_t>(2 * w), kBlank);
  }
  card_.out(ports::kModeControlMono, kModeControl);
  bios_data::writeVideoModeData(memory_, {.mode = video_modes::kMonoText,
                                          .columns = kColumns,
                                          .regenBytes = Monochrome::kTextMemoryBytes,
                                          .cursorType = kCursorType,
                                          .crtcBase = ports::kCrtcIndexMono,
                                          .modeControl = kModeControl,
                                          .colourSelect = 0x00});
}

std::uint64_t MonochromeBios::call(machine_services::Regs& r) {
  switch (r.ax >> 8) {
    case video_bios::kSetMode:
      // AL is not read, so the requested number has no effect.
      setTextMode();
      return cost::kModeSet;
    case video_bios::kGetMode:
      // AH takes the columns and AL the mode, giving 5007h.
      r.ax = static_cast<std::uint16_t>((kColumns << 8) | video_modes::kMonoText);
      r.bx = static_cast<std::uint16_t>(r.bx & 0x00FF);  // BH: active page 0
      return cost::kBiosCall;
    default:
      return cost::kBiosCall;  // no such service: the registers stay as they were
  }
}

std::uint64_t MonochromeBios::windowCall(machine_services::FarPtr, machine_services::Regs&) {
  return cost::kBiosCall;
}

}  // namespace pc
