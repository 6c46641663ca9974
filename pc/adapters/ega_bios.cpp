#include "pc/adapters/ega_bios.h"

#include <algorithm>

#include "pc/adapters/ports.h"
#include "pc/adapters/video_bios_numbers.h"
#include "pc/board/bios_data_area.h"
#include "pc/board/costs.h"

namespace pc {
namespace {

struct EgaMode {
  std::uint8_t number;
  VgaModeRegisters registers;
  ScanGeometry geometry;
  std::uint16_t regenBytes;
  std::uint8_t modeControl;  // the colour card's mode control value the BIOS data area keeps
};

constexpr std::uint8_t kColumns = 80;
constexpr std::uint8_t kRows = 25;
constexpr std::uint8_t kCellHeight = 14;
constexpr std::uint16_t kCursorType = 0x0B0C;
constexpr std::size_t kRomBytes = 0x4000;

// The sixteen palette registers as the BIOS loads them, then the mode control, overscan, colour
// plane enable and horizontal panning registers.
constexpr std::array<std::uint8_t, 16> kDefaultPalette{
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
constexpr std::array<std::uint8_t, 21> attributes(std::uint8_t modeControl) {
  std::array<std::uint8_t, 21> a{};
  for (std::size_t i = 0; i < kDefaultPalette.size(); ++i) a[i] = kDefaultPalette[i];
  a[reg::kAttrModeControl] = modeControl;
  a[reg::kAttrPlaneEnable] = 0x0F;
  return a;
}

struct Row {
  std::uint8_t number;
  ScanFormat format;
  int pitch;
  std::uint16_t regenBytes;
  std::uint8_t modeControl;
  std::uint8_t misc;
  std::array<std::uint8_t, 5> seq;
  std::array<std::uint8_t, 9> gc;
  std::uint8_t attrModeControl;
};

struct Crtc {
  std::uint8_t number;
  std::array<std::uint8_t, 25> registers;
};

// Every mode shows 640 by 350 pixels in 80 by 25 cells of 8 by 14. Mode 03h reaches its memory
// through the 128 KB map at A0000h, the text page at B8000h being plane address C000h (the start
// address and cursor registers say so). So the display memory answers at A0000h in text mode as
// well, where the RAM test of a program looks for an EGA.
// clang-format off
constexpr std::array kTable{
//      number                       format                pitch regen   mode control  misc  sequencer 00h-04h               graphics controller 00h-08h                           attribute mode control
    Row{video_modes::kColourText,    ScanFormat::Text,     160,  0x1000, 0x29,         0xA7, {0x03, 0x01, 0x03, 0x00, 0x03}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x02, 0x00, 0xFF}, 0x08},
    Row{video_modes::kEga640x350x16, ScanFormat::Planar16, 80,   0x8000, 0x1E,         0xA7, {0x03, 0x01, 0x0F, 0x00, 0x06}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF}, 0x01},
};

constexpr std::array kCrtcs{
//       number                        00    01    02    03    04    05    06    07    08    09    0A    0B    0C    0D    0E    0F    10    11    12    13    14    15    16    17    18
    Crtc{video_modes::kColourText,    {0x5B, 0x4F, 0x53, 0x37, 0x51, 0x5B, 0x6C, 0x1F, 0x00, 0x0D, 0x0B, 0x0C, 0xC0, 0x00, 0xC0, 0x00, 0x5E, 0x2B, 0x5D, 0x28, 0x0F, 0x5E, 0x0A, 0xA3, 0xFF}},
    Crtc{video_modes::kEga640x350x16, {0x5B, 0x4F, 0x53, 0x37, 0x52, 0x00, 0x6C, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5E, 0x2B, 0x5D, 0x28, 0x0F, 0x5F, 0x0A, 0xE3, 0xFF}},
};
// clang-format on
static_assert(kCrtcs.size() == kTable.size() && kCrtcs[0].number == kTable[0].number &&
              kCrtcs[1].number == kTable[1].number, "the CRTC table lists the modes in order");

constexpr EgaMode mode(std::size_t i) {
  const Row& row = kTable[i];
  return {.number = row.number,
          .registers = {.misc = row.misc,
                        .seq = row.seq,
                        .crtc = kCrtcs[i].registers,
                        .gc = row.gc,
                        .attr = attributes(row.attrModeControl)},
          .geometry = {.format = row.format,
                       .width = 640,
                       .height = 350,
                       .columns = kColumns,
                       .rows = kRows,
                       .cellWidth = 8,
                       .cellHeight = kCellHeight,
                       .pitch = row.pitch},
          .regenBytes = row.regenBytes,
          .modeControl = row.modeControl};
}

constexpr std::array kModes{mode(0), mode(1)};

std::uint8_t low(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t high(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }

}  // namespace

EgaBios::EgaBios(Ega& ega, AddressSpace& memory) : ega_(ega), memory_(memory) {}

void EgaBios::buildRom(std::span<std::uint8_t> rom) const {
  std::fill(rom.begin(), rom.end(), PortBus::kFloatingBus);
  const std::span<std::uint8_t> own = rom.first(kRomBytes);
  std::fill(own.begin(), own.end(), std::uint8_t{0});
  own[0] = 0x55;  // option ROM signature and size in 512-byte blocks
  own[1] = 0xAA;
  own[2] = static_cast<std::uint8_t>(kRomBytes / 512);
  own[3] = 0xCB;  // initialisation entry: RETF
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < own.size(); ++i) sum += own[i];
  own[own.size() - 1] = static_cast<std::uint8_t>(-static_cast<int>(sum & 0xFF));
}

void EgaBios::powerOn() {
  bios_data::setEquipmentDisplay(memory_, bios_data::kEquipmentOwnBios);
  setMode(video_modes::kColourText, true);
}

bool EgaBios::setMode(std::uint8_t number, bool clear) {
  const auto mode = std::find_if(kModes.begin(), kModes.end(),
                                 [number](const EgaMode& m) { return m.number == number; });
  if (mode == kModes.end()) return false;
  ega_.loadModeRegisters(mode->registers);
  ega_.setGeometry(mode->geometry);
  if (clear) ega_.clearMemory(mode->geometry.format == ScanFormat::Text);
  currentMode_ = number;
  bios_data::writeVideoModeData(memory_, {.mode = number,
                                          .columns = kColumns,
                                          .regenBytes = mode->regenBytes,
                                          .cursorType = kCursorType,
                                          .crtcBase = ports::kCrtcIndexColour,
                                          .modeControl = mode->modeControl,
                                          .colourSelect = 0x00});
  memory_.write(bios_data::kSegment, bios_data::kRowsLessOne, kRows - 1);
  memory_.writeWord(bios_data::kSegment, bios_data::kCharacterHeight, kCellHeight);
  memory_.write(bios_data::kSegment, bios_data::kEgaInformation, bios_data::kEgaInformation256Kb);
  memory_.write(bios_data::kSegment, bios_data::kEgaSwitches,
                bios_data::kEgaSwitchesEnhancedDisplay);
  return true;
}

std::uint64_t EgaBios::call(machine_services::Regs& r) {
  switch (high(r.ax)) {
    case video_bios::kSetMode: {
      const std::uint8_t al = low(r.ax);
      return setMode(al & ~video_bios::kKeepMemory, (al & video_bios::kKeepMemory) == 0)
                 ? cost::kModeSet
                 : cost::kBiosCall;
    }
    case video_bios::kGetMode:
      r.ax = static_cast<std::uint16_t>((kColumns << 8) | low(currentMode_));
      r.bx = static_cast<std::uint16_t>(r.bx & 0x00FF);  // BH: active page 0
      return cost::kBiosCall;
    case video_bios::kPalette:
      if (r.ax == video_bios::kSetPaletteRegister &&
          (low(r.bx) < 16 || low(r.bx) == reg::kAttrOverscan)) {
        ega_.setAttribute(low(r.bx), high(r.bx) & 0x3F);
      } else if (r.ax == video_bios::kSetOverscan) {
        ega_.setAttribute(reg::kAttrOverscan, high(r.bx) & 0x3F);
      }
      return cost::kBiosCall;
    default:
      return cost::kBiosCall;  // no such service: the registers stay as they were
  }
}

std::uint64_t EgaBios::windowCall(machine_services::FarPtr, machine_services::Regs&) { return cost::kBiosCall; }

}  // namespace pc
