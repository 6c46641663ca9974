// Interrupt 10h of the VGA BIOS and its VESA extension.
#include "pc/adapters/vga_bios.h"

#include <cstring>
#include <string_view>

#include "pc/adapters/ports.h"
#include "pc/costs.h"
#include "pc/adapters/vga_modes.h"

namespace pc {
namespace {

constexpr std::uint16_t kBiosDataSegment = 0x0040;
constexpr std::uint16_t kVesaOk = 0x004F;
constexpr std::uint16_t kVesaFailed = 0x014F;
constexpr std::uint16_t kWindowFunctionCallCost = 5'000;
constexpr std::uint32_t kChipsetWindowGranularity = 0x10000;  // chipsets move it by their banks

std::uint8_t low(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t high(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint16_t withLow(std::uint16_t v, std::uint8_t l) {
  return static_cast<std::uint16_t>((v & 0xFF00) | l);
}
std::uint16_t word(std::uint8_t h, std::uint8_t l) { return static_cast<std::uint16_t>((h << 8) | l); }

void putRomWord(std::span<std::uint8_t> rom, std::size_t at, std::uint16_t value) {
  rom[at] = low(value);
  rom[at + 1] = high(value);
}

}  // namespace

VgaBios::VgaBios(Vga& vga, AddressSpace& memory, VesaOptions vesa)
    : vga_(vga), memory_(memory), vesa_(vesa) {}

void VgaBios::buildRom(std::span<std::uint8_t> rom) const {
  std::fill(rom.begin(), rom.end(), std::uint8_t{0});
  rom[0] = 0x55;  // option ROM signature and size in 512-byte blocks
  rom[1] = 0xAA;
  rom[2] = static_cast<std::uint8_t>(rom.size() / 512);
  rom[3] = 0xCB;  // initialisation entry: RETF
  constexpr std::string_view kOem = "PC/AT VGA COMPATIBLE BIOS";
  std::memcpy(&rom[video_rom::kOemString], kOem.data(), kOem.size());
  if (vesa_.present) {
    putRomWord(rom, video_rom::kModeList, vesa_.listedMode);
    putRomWord(rom, video_rom::kModeList + 2, 0xFFFF);
    // The window function: INT 10h, RETF.
    rom[video_rom::kWindowFunction] = 0xCD;
    rom[video_rom::kWindowFunction + 1] = 0x10;
    rom[video_rom::kWindowFunction + 2] = 0xCB;
  }
  // Static functionality table: modes 00h-07h, 0Dh-13h; 200, 350 and 400 scan lines.
  constexpr std::uint8_t kStatic[16] = {0xFF, 0xE0, 0x0F, 0, 0, 0, 0, 0x07,
                                        0x02, 0x08, 0xFF, 0x0E, 0x00, 0x00, 0x3F, 0x00};
  std::memcpy(&rom[video_rom::kStaticFunctionality], kStatic, sizeof kStatic);
  vga_.signRom(rom);
  // The checksum byte makes the ROM's bytes add up to zero.
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < rom.size(); ++i) sum += rom[i];
  rom[rom.size() - 1] = static_cast<std::uint8_t>(-static_cast<int>(sum & 0xFF));
}

void VgaBios::powerOn() { setMode(0x03, true); }

bool VgaBios::isChipsetMode(std::uint16_t number) const {
  return vga_.extendedMode() != 0 && number == vga_.extendedMode();
}

const BiosMode* VgaBios::findMode(std::uint16_t number) const {
  // The chipset's own 640 by 480 256-colour mode loads the same registers as the VESA one.
  if (isChipsetMode(number)) return findVgaMode(kVesaMode640x480x256);
  if (number < kVesaMode640x400x256 || (vesa_.present && number == vesa_.listedMode)) {
    return findVgaMode(number);
  }
  return nullptr;
}

bool VgaBios::setMode(std::uint16_t number, bool clear) {
  const BiosMode* mode = findMode(number);
  if (!mode) return false;
  vga_.disablePackedWindow();
  vga_.loadModeRegisters(mode->registers);
  vga_.setGeometry(mode->geometry);
  if (clear) vga_.clearMemory(mode->geometry.format == ScanFormat::Text);
  if (mode->colours != DefaultColours::Vga256) {
    const auto colour = mode->colours == DefaultColours::Ega64 ? egaColour : cgaColour;
    for (int i = 0; i < 64; ++i) {
      vga_.setDac(static_cast<std::uint8_t>(i), colour(static_cast<std::uint8_t>(i)));
    }
  } else {
    const auto& dac = defaultDac256();
    for (int i = 0; i < 256; ++i) vga_.setDac(static_cast<std::uint8_t>(i), dac[i]);
  }
  const bool chipsetMode = isChipsetMode(number);
  if (mode->geometry.format == ScanFormat::Packed256) {
    vga_.enablePackedWindow(chipsetMode ? kChipsetWindowGranularity
                                        : std::uint32_t{vesa_.granularityKb} * 1024);
  }
  vga_.modeSet(chipsetMode);
  currentMode_ = number;
  writeBiosDataArea(number);
  return true;
}

void VgaBios::putWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  memory_.writeWord(segment, offset, value);
}

void VgaBios::fill(std::uint16_t segment, std::uint16_t offset, std::uint16_t count,
                   std::uint8_t value) {
  for (std::uint16_t i = 0; i < count; ++i) {
    memory_.write(segment, static_cast<std::uint16_t>(offset + i), value);
  }
}

void VgaBios::writeBiosDataArea(std::uint16_t number) {
  const BiosMode* mode = findMode(number);
  const bool text = mode->geometry.format == ScanFormat::Text;
  memory_.write(kBiosDataSegment, 0x49, low(number));
  putWord(kBiosDataSegment, 0x4A, mode->columns);
  putWord(kBiosDataSegment, 0x4C, mode->regenBytes);
  putWord(kBiosDataSegment, 0x4E, 0);
  fill(kBiosDataSegment, 0x50, 16, 0);  // cursor positions of the eight pages
  putWord(kBiosDataSegment, 0x60, 0x0607);
  memory_.write(kBiosDataSegment, 0x62, 0);
  putWord(kBiosDataSegment, 0x63, ports::kCrtcIndexColour);
  memory_.write(kBiosDataSegment, 0x65, text ? 0x29 : 0x1E);
  memory_.write(kBiosDataSegment, 0x66, 0x30);
  memory_.write(kBiosDataSegment, 0x84, static_cast<std::uint8_t>(mode->rows - 1));
  putWord(kBiosDataSegment, 0x85, static_cast<std::uint16_t>(mode->geometry.cellHeight));
  memory_.write(kBiosDataSegment, 0x87, 0x60);
  memory_.write(kBiosDataSegment, 0x88, 0x09);
  memory_.write(kBiosDataSegment, 0x89, 0x11);
  memory_.write(kBiosDataSegment, 0x8A, 0x0B);
}

std::uint64_t VgaBios::call(picture::Regs& r) {
  switch (high(r.ax)) {
    case 0x00: {
      const std::uint8_t al = low(r.ax);
      return setMode(al & 0x7F, (al & 0x80) == 0) ? cost::kModeSet : cost::kBiosCall;
    }
    case 0x0F: {
      const BiosMode* mode = findMode(currentMode_);
      r.ax = word(mode ? mode->columns : 80, low(currentMode_));
      r.bx = static_cast<std::uint16_t>(r.bx & 0x00FF);  // BH: active page 0
      return cost::kBiosCall;
    }
    case 0x10:
      switch (low(r.ax)) {
        case 0x00:  // one palette register, or the overscan register as index 11h
          if (low(r.bx) < 16 || low(r.bx) == 0x11) vga_.setAttribute(low(r.bx), high(r.bx));
          break;
        case 0x01: vga_.setAttribute(0x11, high(r.bx)); break;
        case 0x07:
          if (low(r.bx) < 21) r.bx = word(vga_.attribute(low(r.bx)), low(r.bx));
          break;
        case 0x10:
          vga_.setDac(low(r.bx), {high(r.dx), high(r.cx), low(r.cx)});
          break;
        case 0x15: {
          const DacEntry c = vga_.dac(low(r.bx));
          r.dx = word(c[0], low(r.dx));
          r.cx = word(c[1], c[2]);
          break;
        }
        default: break;
      }
      return cost::kBiosCall;
    case 0x1A:
      if (low(r.ax) == 0x00) {
        r.ax = withLow(r.ax, 0x1A);
        r.bx = 0x0008;  // VGA with a colour display, no second display
      }
      return cost::kBiosCall;
    case 0x1B:
      if (r.bx == 0) stateInformation(r);
      return cost::kBiosCall;
    case 0x4F:
      if (vesa_.present) vesa(r);
      return cost::kBiosCall;
    default: return cost::kBiosCall;
  }
}

void VgaBios::stateInformation(picture::Regs& r) {
  const BiosMode* mode = findMode(currentMode_);
  const std::uint16_t es = r.es;
  const std::uint16_t di = r.di;
  const auto at = [di](unsigned offset) { return static_cast<std::uint16_t>(di + offset); };
  fill(es, di, 64, 0);
  putWord(es, at(0x00), video_rom::kStaticFunctionality);
  putWord(es, at(0x02), video_rom::kSegment);
  memory_.write(es, at(0x04), low(currentMode_));
  putWord(es, at(0x05), mode->columns);
  putWord(es, at(0x07), mode->regenBytes);
  memory_.write(es, at(0x1B), 0x07);  // cursor end and start lines
  memory_.write(es, at(0x1C), 0x06);
  putWord(es, at(0x1E), ports::kCrtcIndexColour);
  memory_.write(es, at(0x22), mode->rows);
  putWord(es, at(0x23), static_cast<std::uint16_t>(mode->geometry.cellHeight));
  memory_.write(es, at(0x25), 0x08);  // active display: VGA, colour
  putWord(es, at(0x27), mode->colourCount);
  memory_.write(es, at(0x29), mode->pages);
  memory_.write(es, at(0x2A), mode->scanLineCode);
  memory_.write(es, at(0x31), 0x03);  // 256 KB or more of video memory
  r.ax = withLow(r.ax, 0x1B);
}

void VgaBios::vesa(picture::Regs& r) {
  switch (low(r.ax)) {
    case 0x00: vesaControllerInformation(r); return;
    case 0x01: vesaModeInformation(r); return;
    case 0x02: {
      const auto number = static_cast<std::uint16_t>(r.bx & 0x3FFF);
      const bool clear = (r.bx & 0x8000) == 0;
      r.ax = setMode(number, clear) ? kVesaOk : kVesaFailed;
      return;
    }
    case 0x03:
      r.bx = currentMode_;
      r.ax = kVesaOk;
      return;
    case 0x05: vesaWindow(r); return;
    default: r.ax = kVesaFailed; return;
  }
}

void VgaBios::vesaControllerInformation(picture::Regs& r) {
  const std::uint16_t es = r.es;
  const std::uint16_t di = r.di;
  const auto at = [di](unsigned offset) { return static_cast<std::uint16_t>(di + offset); };
  fill(es, di, 256, 0);
  constexpr std::string_view kSignature = "VESA";
  for (unsigned i = 0; i < kSignature.size(); ++i) {
    memory_.write(es, at(i), static_cast<std::uint8_t>(kSignature[i]));
  }
  putWord(es, at(4), 0x0102);
  putWord(es, at(6), video_rom::kOemString);
  putWord(es, at(8), video_rom::kSegment);
  putWord(es, at(14), video_rom::kModeList);
  putWord(es, at(16), video_rom::kSegment);
  putWord(es, at(18), static_cast<std::uint16_t>(Vga::kMemoryBytes / 0x10000));
  r.ax = kVesaOk;
}

void VgaBios::vesaModeInformation(picture::Regs& r) {
  const auto number = static_cast<std::uint16_t>(r.cx & 0x3FFF);
  const BiosMode* mode = number == vesa_.listedMode ? findMode(number) : nullptr;
  if (!mode) {
    r.ax = kVesaFailed;
    return;
  }
  const std::uint16_t es = r.es;
  const std::uint16_t di = r.di;
  const auto at = [di](unsigned offset) { return static_cast<std::uint16_t>(di + offset); };
  fill(es, di, 256, 0);
  putWord(es, at(0), 0x001F);  // supported, extended information, BIOS output, colour, graphics
  memory_.write(es, at(2), 0x07);  // window A: present, readable, writable
  memory_.write(es, at(3), 0x00);  // no window B
  putWord(es, at(4), vesa_.granularityKb);
  putWord(es, at(6), 64);
  putWord(es, at(8), 0xA000);
  putWord(es, at(10), 0x0000);
  putWord(es, at(12), vesa_.windowFunction ? video_rom::kWindowFunction : 0);
  putWord(es, at(14), vesa_.windowFunction ? video_rom::kSegment : 0);
  putWord(es, at(16), static_cast<std::uint16_t>(mode->geometry.pitch));
  putWord(es, at(18), static_cast<std::uint16_t>(mode->geometry.width));
  putWord(es, at(20), static_cast<std::uint16_t>(mode->geometry.height));
  memory_.write(es, at(22), 8);   // character cell
  memory_.write(es, at(23), 16);
  memory_.write(es, at(24), 1);   // planes
  memory_.write(es, at(25), 8);   // bits per pixel
  memory_.write(es, at(26), 1);   // banks
  memory_.write(es, at(27), 4);   // memory model: packed pixel
  memory_.write(es, at(28), 0);   // bank size
  memory_.write(es, at(29), 0);   // image pages beyond the first
  memory_.write(es, at(30), 1);
  r.ax = kVesaOk;
}

void VgaBios::vesaWindow(picture::Regs& r) {
  if (low(r.bx) != 0) {  // only window A exists
    r.ax = kVesaFailed;
    return;
  }
  switch (high(r.bx)) {
    case 0x00: r.ax = vga_.setWindowPosition(r.dx) ? kVesaOk : kVesaFailed; return;
    case 0x01:
      r.dx = vga_.windowPosition();
      r.ax = kVesaOk;
      return;
    default: r.ax = kVesaFailed; return;
  }
}

std::uint64_t VgaBios::windowCall(picture::FarPtr function, picture::Regs& r) {
  const picture::FarPtr own{video_rom::kSegment, video_rom::kWindowFunction};
  if (!vesa_.present || function != own) return kWindowFunctionCallCost;
  vesaWindow(r);
  return kWindowFunctionCallCost;
}

}  // namespace pc
