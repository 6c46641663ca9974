// Interrupt 10h of the VGA BIOS and its VESA extension.
#include "pc/adapters/vga_bios.h"

#include <cstring>
#include <string_view>

#include "pc/adapters/ports.h"
#include "pc/adapters/vesa_information.h"
#include "pc/adapters/vga_modes.h"
#include "pc/board/bios_data_area.h"
#include "pc/board/costs.h"
#include "pc/board/system_rom.h"

namespace pc {
namespace {

using video_bios::kVesaFailed;
using video_bios::kVesaOk;

// Charged by windowCall on both of its paths, whether or not the pointer it was handed is this
// ROM's.
constexpr std::uint16_t kWindowFunctionCallCost = 5'000;
constexpr std::uint32_t kChipsetWindowGranularity = 0x10000;  // chipsets move it by their banks

// Byte offsets in the state information that function 1Bh fills in at ES:DI.
namespace state_info {
// stateInformation zeroes this many bytes before it writes the fields below, so a position not
// listed here reads back as zero.
constexpr std::uint16_t kBytes = 64;
constexpr std::uint16_t kStaticTable = 0x00;  // offset word, then segment word
constexpr std::uint16_t kMode = 0x04;
constexpr std::uint16_t kColumns = 0x05;
constexpr std::uint16_t kRegenBytes = 0x07;
constexpr std::uint16_t kCursorEnd = 0x1B;  // of page 0
constexpr std::uint16_t kCursorStart = 0x1C;
constexpr std::uint16_t kCrtcBase = 0x1E;
constexpr std::uint16_t kRows = 0x22;
constexpr std::uint16_t kCharacterHeight = 0x23;
constexpr std::uint16_t kActiveDisplay = 0x25;
constexpr std::uint16_t kColours = 0x27;
constexpr std::uint16_t kPages = 0x29;
constexpr std::uint16_t kScanLines = 0x2A;
constexpr std::uint16_t kVideoMemory = 0x31;
}  // namespace state_info

std::uint8_t low(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t high(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint16_t withLow(std::uint16_t v, std::uint8_t l) {
  return static_cast<std::uint16_t>((v & 0xFF00) | l);
}
std::uint16_t word(std::uint8_t h, std::uint8_t l) { return static_cast<std::uint16_t>((h << 8) | l); }

// Stores the low byte first, as the CPU reads words from the ROM; the caller keeps at + 1 inside
// the span.
void putRomWord(std::span<std::uint8_t> rom, std::size_t at, std::uint16_t value) {
  rom[at] = low(value);
  rom[at + 1] = high(value);
}

}  // namespace

// Only stores its arguments: registers, memory and ROM stay untouched until powerOn, call or
// buildRom. The adapter and the address space are held by reference and must outlive this object.
VgaBios::VgaBios(Vga& vga, AddressSpace& memory, VesaOptions vesa)
    : vga_(vga), memory_(memory), vesa_(vesa) {}

// Starts from zeroes, places the fixed structures at their video_rom offsets, lets the chipset add
// its signature and computes the checksum last. The span must reach past the static table, which
// ends at 024Fh, and be a multiple of 512 bytes for the size byte to be exact.
void VgaBios::buildRom(std::span<std::uint8_t> rom) const {
  std::fill(rom.begin(), rom.end(), std::uint8_t{0});
  rom[0] = 0x55;  // option ROM signature and size in 512-byte blocks
  rom[1] = 0xAA;
  rom[2] = static_cast<std::uint8_t>(rom.size() / 512);
  rom[3] = 0xCB;  // initialisation entry: RETF
  constexpr std::string_view kOem = "PC/AT VGA COMPATIBLE BIOS";
  // Copied without a terminator; the zero fill above supplies it. The 25 characters end at 0118h,
  // well before the mode list at 0200h.
  std::memcpy(&rom[video_rom::kOemString], kOem.data(), kOem.size());
  if (vesa_.present) {
    putRomWord(rom, video_rom::kModeList, vesa_.listedMode);
    // FFFFh ends the list, so a program walking it finds exactly one mode.
    putRomWord(rom, video_rom::kModeList + 2, 0xFFFF);
    // The window function: a far jump to the system ROM's, which hands the registers to
    // windowCall.
    constexpr std::uint8_t kJumpFar = 0xEA;
    rom[video_rom::kWindowFunction] = kJumpFar;
    // The operand of a far jump is the offset, then the segment. With the opcode it takes five
    // bytes, 0220h to 0224h, which stay clear of the static table at 0240h.
    putRomWord(rom, video_rom::kWindowFunction + 1, system_rom::kVesaWindow);
    putRomWord(rom, video_rom::kWindowFunction + 3, system_rom::kSegment);
  }
  // Static functionality table: modes 00h-07h, 0Dh-13h; 200, 350 and 400 scan lines.
  constexpr std::uint8_t kStatic[16] = {0xFF, 0xE0, 0x0F, 0, 0, 0, 0, 0x07,
                                        0x02, 0x08, 0xFF, 0x0E, 0x00, 0x00, 0x3F, 0x00};
  std::memcpy(&rom[video_rom::kStaticFunctionality], kStatic, sizeof kStatic);
  // Has to come before the summing: bytes the chipset changed afterwards would no longer be
  // covered by the checksum.
  vga_.signRom(rom);
  // The checksum byte makes the ROM's bytes add up to zero.
  unsigned sum = 0;
  // Stops one short of the end, where the checksum itself goes. With a sum of 1234h the low byte
  // is 34h and CCh is stored, and 34h + CCh = 100h, which is zero in a byte.
  for (std::size_t i = 0; i + 1 < rom.size(); ++i) sum += rom[i];
  rom[rom.size() - 1] = static_cast<std::uint8_t>(-static_cast<int>(sum & 0xFF));
}

void VgaBios::powerOn() { setMode(video_modes::kColourText, true); }

// An extendedMode of 0 means the chipset has no such mode; without the first test, a request for
// mode 00h would match on a plain VGA.
bool VgaBios::isChipsetMode(std::uint16_t number) const {
  return vga_.extendedMode() != 0 && number == vga_.extendedMode();
}

// Decides which numbers this BIOS answers to, while findVgaMode merely searches the table.
const BiosMode* VgaBios::findMode(std::uint16_t number) const {
  // The chipset's own 640 by 480 256-colour mode loads the same registers as the VESA one.
  if (isChipsetMode(number)) return findVgaMode(video_modes::kVesa640x480x256);
  // The table holds both VESA modes, but only the listed one gets through, and only when VESA is
  // present. With 0101h listed, 0100h falls to the nullptr below.
  if (number < video_modes::kVesa640x400x256 || (vesa_.present && number == vesa_.listedMode)) {
    return findVgaMode(number);
  }
  return nullptr;
}

// The one path by which the mode changes, shared by power-on, function 00h and function 4F02h. The
// lookup comes before any change, so a refused number leaves registers, memory and currentMode_ as
// they were.
bool VgaBios::setMode(std::uint16_t number, bool clear) {
  const BiosMode* mode = findMode(number);
  if (!mode) return false;
  // The window belongs to the packed format alone. It is closed for every mode and opened again
  // below when the new geometry needs it.
  vga_.disablePackedWindow();
  vga_.loadModeRegisters(mode->registers);
  vga_.setGeometry(mode->geometry);
  if (clear) vga_.clearMemory(mode->geometry.format == ScanFormat::Text);
  // The two 64-colour sets load DAC entries 0 to 63 and leave 64 to 255 with their earlier
  // contents; the 256-colour set replaces the whole DAC.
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
    // The VESA granularity is in kilobytes and the window wants bytes: 4 becomes 4,096. It must be
    // the figure that vesaModeInformation reports, since programs compute their window positions
    // from that.
    vga_.enablePackedWindow(chipsetMode ? kChipsetWindowGranularity
                                        : std::uint32_t{vesa_.granularityKb} * 1024);
  }
  // Called at every mode set, with false for modes other than the chipset's own, so that its
  // extensions also take their state when that mode is left.
  vga_.modeSet(chipsetMode);
  // Keeps the number that was asked for, not mode->number: for the chipset's mode the table entry
  // carries the VESA number instead.
  currentMode_ = number;
  writeBiosDataArea(number);
  return true;
}

void VgaBios::putWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  memory_.writeWord(segment, offset, value);
}

// The offset wraps within the segment: after FFFFh comes 0000h, and the segment never advances.
void VgaBios::fill(std::uint16_t segment, std::uint16_t offset, std::uint16_t count,
                   std::uint8_t value) {
  for (std::uint16_t i = 0; i < count; ++i) {
    memory_.write(segment, static_cast<std::uint16_t>(offset + i), value);
  }
}

// Expects a number that findMode accepts, as setMode has just checked; the pointer is used without
// a test.
void VgaBios::writeBiosDataArea(std::uint16_t number) {
  const BiosMode* mode = findMode(number);
  const bool text = mode->geometry.format == ScanFormat::Text;
  const std::uint8_t modeControl = text ? 0x29 : 0x1E;
  // The data area has a single byte for the mode, so 0101h is recorded as 01h. The full number
  // lives in currentMode_.
  bios_data::writeVideoModeData(memory_, {.mode = low(number),
                                          .columns = static_cast<std::uint8_t>(mode->geometry.columns),
                                          .regenBytes = mode->regenBytes,
                                          .cursorType = 0x0607,
                                          .crtcBase = ports::kCrtcIndexColour,
                                          .modeControl = modeControl,
                                          .colourSelect = 0x30});
  using namespace bios_data;
  // Stored as one less than the count, 24 for 25 rows, whereas stateInformation gives the count
  // itself.
  memory_.write(kSegment, kRowsLessOne, static_cast<std::uint8_t>(mode->geometry.rows - 1));
  putWord(kSegment, kCharacterHeight, static_cast<std::uint16_t>(mode->geometry.cellHeight));
  memory_.write(kSegment, kEgaInformation, kEgaInformation256Kb);
  memory_.write(kSegment, kEgaSwitches, kEgaSwitchesEnhancedDisplay);
  memory_.write(kSegment, kVgaFlags, 0x11);
  memory_.write(kSegment, kDisplayCombinationIndex, 0x0B);
}

// Dispatches on AH and returns the cost to charge for the call. A function that is not handled
// leaves the registers as they came in, which is how a program can tell that it is absent.
std::uint64_t VgaBios::call(machine_services::Regs& r) {
  switch (high(r.ax)) {
    case video_bios::kSetMode: {
      const std::uint8_t al = low(r.ax);
      // The keep-memory flag shares AL with the mode, so it is masked off before the lookup. A
      // number from AL stays below 0100h; the VESA modes are reached through function 4F02h.
      return setMode(al & ~video_bios::kKeepMemory, (al & video_bios::kKeepMemory) == 0)
                 ? cost::kModeSet
                 : cost::kBiosCall;
    }
    case video_bios::kGetMode: {
      const BiosMode* mode = findMode(currentMode_);
      r.ax = word(mode ? static_cast<std::uint8_t>(mode->geometry.columns) : 80, low(currentMode_));
      r.bx = static_cast<std::uint16_t>(r.bx & 0x00FF);  // BH: active page 0
      return cost::kBiosCall;
    }
    case video_bios::kPalette:
      switch (r.ax) {
        case video_bios::kSetPaletteRegister:  // or the overscan register as index 11h
          // The limit keeps programs from changing the mode control, plane enable and panning
          // registers through this call; other indexes are ignored.
          if (low(r.bx) < 16 || low(r.bx) == reg::kAttrOverscan) {
            vga_.setAttribute(low(r.bx), high(r.bx));
          }
          break;
        case video_bios::kSetOverscan: vga_.setAttribute(reg::kAttrOverscan, high(r.bx)); break;
        case video_bios::kGetPaletteRegister:
          // The adapter's accessor indexes its 21 registers without a check, so the range is
          // tested here. The value goes to BH and BL keeps the index.
          if (low(r.bx) < 21) r.bx = word(vga_.attribute(low(r.bx)), low(r.bx));
          break;
        case video_bios::kSetDacRegister:
          // Red comes from DH, green from CH and blue from CL. BL alone selects the entry, so it
          // cannot pass 255.
          vga_.setDac(low(r.bx), {high(r.dx), high(r.cx), low(r.cx)});
          break;
        case video_bios::kGetDacRegister: {
          const DacEntry c = vga_.dac(low(r.bx));
          r.dx = word(c[0], low(r.dx));
          r.cx = word(c[1], c[2]);
          break;
        }
        default: break;
      }
      return cost::kBiosCall;
    case video_bios::kDisplayCombination:
      if (low(r.ax) == 0x00) {
        // The function's own number in AL tells the program that the call is supported. Other
        // subfunctions leave AL alone.
        r.ax = withLow(r.ax, video_bios::kDisplayCombination);
        r.bx = video_bios::kVgaColourDisplay;  // and no second display
      }
      return cost::kBiosCall;
    case video_bios::kStateInformation:
      if (r.bx == 0) stateInformation(r);
      return cost::kBiosCall;
    case video_bios::kVesa:
      // Without VESA, AX comes back unchanged, not as a failure code.
      if (vesa_.present) vesa(r);
      return cost::kBiosCall;
    default: return cost::kBiosCall;
  }
}

// Fills the caller's buffer from the current mode's table entry. The entry exists because
// currentMode_ starts as the text mode and changes only once setMode has found the new one.
void VgaBios::stateInformation(machine_services::Regs& r) {
  const BiosMode* mode = findMode(currentMode_);
  const std::uint16_t es = r.es;
  const std::uint16_t di = r.di;
  const auto at = [di](unsigned offset) { return static_cast<std::uint16_t>(di + offset); };
  using namespace state_info;
  // Must precede the fields: it clears whatever the caller's buffer held, and would erase them if
  // it came later.
  fill(es, di, kBytes, 0);
  putWord(es, at(kStaticTable), video_rom::kStaticFunctionality);
  putWord(es, at(kStaticTable + 2), segments::kVideoRom);
  memory_.write(es, at(kMode), low(currentMode_));
  putWord(es, at(kColumns), static_cast<std::uint16_t>(mode->geometry.columns));
  putWord(es, at(kRegenBytes), mode->regenBytes);
  memory_.write(es, at(kCursorEnd), 0x07);
  memory_.write(es, at(kCursorStart), 0x06);
  putWord(es, at(kCrtcBase), ports::kCrtcIndexColour);
  memory_.write(es, at(kRows), static_cast<std::uint8_t>(mode->geometry.rows));
  putWord(es, at(kCharacterHeight), static_cast<std::uint16_t>(mode->geometry.cellHeight));
  memory_.write(es, at(kActiveDisplay), video_bios::kVgaColourDisplay);
  // A word, because 256 colours do not fit in a byte.
  putWord(es, at(kColours), mode->colourCount);
  memory_.write(es, at(kPages), mode->pages);
  memory_.write(es, at(kScanLines), mode->scanLineCode);
  memory_.write(es, at(kVideoMemory), 0x03);  // 256 KB or more
  r.ax = withLow(r.ax, video_bios::kStateInformation);
}

void VgaBios::vesa(machine_services::Regs& r) {
  switch (r.ax) {
    case video_bios::kVesaControllerInformation: vesaControllerInformation(r); return;
    case video_bios::kVesaModeInformation: vesaModeInformation(r); return;
    case video_bios::kVesaSetMode: {
      // BX carries flags beside the number: 8101h selects mode 0101h and keeps video memory.
      // Numbers below the VESA range work here too, since setMode is the same one function 00h
      // uses.
      const auto number = static_cast<std::uint16_t>(r.bx & video_bios::kVesaModeBits);
      const bool clear = (r.bx & video_bios::kVesaKeepMemory) == 0;
      r.ax = setMode(number, clear) ? kVesaOk : kVesaFailed;
      return;
    }
    case video_bios::kVesaGetMode:
      r.bx = currentMode_;
      r.ax = kVesaOk;
      return;
    case video_bios::kVesaWindow: vesaWindow(r); return;
    default: r.ax = kVesaFailed; return;
  }
}

// The string and mode list pointers lead into the video ROM, to the data buildRom placed there.
// Fields not written, such as the capabilities, stay zero from the fill.
void VgaBios::vesaControllerInformation(machine_services::Regs& r) {
  const std::uint16_t es = r.es;
  const std::uint16_t di = r.di;
  const auto at = [di](unsigned offset) { return static_cast<std::uint16_t>(di + offset); };
  fill(es, di, vbe_info::kBytes, 0);
  constexpr std::string_view kSignature = "VESA";
  for (unsigned i = 0; i < kSignature.size(); ++i) {
    memory_.write(es, at(vbe_info::kSignature + i), static_cast<std::uint8_t>(kSignature[i]));
  }
  putWord(es, at(vbe_info::kVersion), 0x0102);
  putWord(es, at(vbe_info::kOemString), video_rom::kOemString);
  putWord(es, at(vbe_info::kOemString + 2), segments::kVideoRom);
  putWord(es, at(vbe_info::kModeList), video_rom::kModeList);
  putWord(es, at(vbe_info::kModeList + 2), segments::kVideoRom);
  // Counted in 64 KB units: 512 KB gives 8.
  putWord(es, at(vbe_info::kMemory64Kb), static_cast<std::uint16_t>(Vga::kMemoryBytes / 0x10000));
  r.ax = kVesaOk;
}

void VgaBios::vesaModeInformation(machine_services::Regs& r) {
  const auto number = static_cast<std::uint16_t>(r.cx & video_bios::kVesaModeBits);
  // Describes the listed mode alone; standard modes and the chipset's own number fail here even
  // though setMode takes them.
  const BiosMode* mode = number == vesa_.listedMode ? findMode(number) : nullptr;
  if (!mode) {
    r.ax = kVesaFailed;
    return;
  }
  const std::uint16_t es = r.es;
  const std::uint16_t di = r.di;
  const auto at = [di](unsigned offset) { return static_cast<std::uint16_t>(di + offset); };
  using namespace mode_info;
  fill(es, di, kBytes, 0);
  // Supported, extended information, BIOS output, colour, graphics.
  putWord(es, at(kAttributes), 0x001F);
  memory_.write(es, at(kWindowAAttributes), 0x07);  // present, readable, writable
  memory_.write(es, at(kWindowBAttributes), 0x00);  // no window B
  // The unit of window positions. With 64 KB, row 103 at 640 bytes a line starts at byte 65,920:
  // position 1, offset 384. With 4 KB the same window start is position 16.
  putWord(es, at(kGranularityKb), vesa_.granularityKb);
  putWord(es, at(kWindowSizeKb), 64);
  putWord(es, at(kWindowASegment), segments::kGraphics);
  putWord(es, at(kWindowBSegment), 0x0000);
  // A null pointer sends programs to function 4F05h instead. The jump itself is in the ROM
  // whenever VESA is present.
  putWord(es, at(kWindowFunction), vesa_.windowFunction ? video_rom::kWindowFunction : 0);
  putWord(es, at(kWindowFunction + 2), vesa_.windowFunction ? segments::kVideoRom : 0);
  putWord(es, at(kBytesPerLine), static_cast<std::uint16_t>(mode->geometry.pitch));
  putWord(es, at(kWidth), static_cast<std::uint16_t>(mode->geometry.width));
  putWord(es, at(kHeight), static_cast<std::uint16_t>(mode->geometry.height));
  memory_.write(es, at(kCellWidth), 8);
  memory_.write(es, at(kCellHeight), 16);
  memory_.write(es, at(kPlanes), 1);
  memory_.write(es, at(kBitsPerPixel), 8);
  memory_.write(es, at(kBanks), 1);
  memory_.write(es, at(kMemoryModel), 4);  // packed pixel
  memory_.write(es, at(kBankSizeKb), 0);
  // At 640 by 480 an image takes 307,200 bytes, so a second would not fit in 524,288.
  memory_.write(es, at(kImagePages), 0);
  memory_.write(es, at(kReserved), 1);
  r.ax = kVesaOk;
}

// Serves both function 4F05h and the far call through windowCall. BL names the window, BH chooses
// between setting (0) and reading (1), and DX holds the position in granules.
void VgaBios::vesaWindow(machine_services::Regs& r) {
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

// Reached through the far jump in the ROM. Calls for another pointer, or without VESA, leave the
// registers untouched.
std::uint64_t VgaBios::windowCall(machine_services::FarPtr function, machine_services::Regs& r) {
  const machine_services::FarPtr own{segments::kVideoRom, video_rom::kWindowFunction};
  if (!vesa_.present || function != own) return kWindowFunctionCallCost;
  vesaWindow(r);
  return kWindowFunctionCallCost;
}

}  // namespace pc
