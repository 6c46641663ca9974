/*
 * Puts the adapter into its graphics mode and fills the ScreenLayout that drawing relies on: size,
 * bytes per row, video segment and row table. setDisplayMode picks the routine for the adapter
 * kind, and a depth the adapter cannot show is refused before any port or layout is touched.
 * Linear modes get one table word per row, the video offset. Banked modes get two, the offset in
 * the window and a bank word for selectBank.
 */
#include "picture/display/modes.h"

#include "picture/display/detect.h"
#include "picture/display/palette.h"
#include "picture/display/ports.h"
#include "picture/records/image_layout.h"
#include "picture/records/video_bios_numbers.h"
#include "picture/records/viewer_records.h"

namespace picture {

using machine_services::MachineServices;
using machine_services::Regs;

// Entry i goes to CRTC register i, so the order and the length must match the loop in
// programHerculesCrtc.
const std::uint8_t kHerculesGraphicsCrtc[kHerculesCrtcRegisters] = {
    0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
const std::uint8_t kHerculesTextCrtc[kHerculesCrtcRegisters] = {
    0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};

namespace {

// The bank word of a banked row: the bank bits of its start, and the mark of a row that may
// cross into the next bank.
constexpr std::uint16_t kChipsetBankBits = 0x00FF;
// Both crossing marks lie above the low byte, which is all that selectBank looks at: FF02h and
// 1002h both select bank 2.
constexpr std::uint16_t kChipsetCrossingMark = 0xFF00;
constexpr std::uint16_t kVesaBankBits = 0x7FFF;
constexpr std::uint16_t kVesaCrossingMark = 0x1000;
// A row is marked when it reaches FFFEh: when it starts at FFFEh less its bytes or later.
constexpr std::uint16_t kLastUnmarkedEnd = 0xFFFE;
// The chipset table marks its rows by the 640-byte lines of the chipset modes, whatever the
// width it is built for.
constexpr std::uint16_t kChipsetLineBytes = 640;

void setBiosMode(MachineServices& machine, std::uint8_t mode) {
  Regs r;
  r.ax = video_bios::function(video_bios::kSetMode, mode);
  machine.biosVideo(r);
}

void setGeometry(ScreenLayout& layout, std::int16_t width, std::int16_t height,
                 std::int16_t rowBytes, std::uint16_t segment) {
  layout.screenWidth = width;
  layout.screenHeight = height;
  layout.screenRowBytes = rowBytes;
  layout.videoSegment = segment;
}

// Row y at (y / banks) * rowBytes + (y % banks) * 2000h: one table for every linear mode.
void buildLinearRowTable(ScreenLayout& layout, std::uint16_t rows, std::uint16_t rowBytes,
                         std::uint16_t interleave) {
  for (std::uint16_t y = 0; y < rows; ++y) {
    // With two banks of 80 bytes, row 3 is at 80 + 2000h = 2050h. With an interleave of 1 the
    // second term is zero, and the rows simply follow each other.
    layout.rowTable[y] = static_cast<std::uint16_t>((y / interleave) * rowBytes +
                                                    (y % interleave) * 0x2000u);
  }
}

// The values in which the chipset and VESA row tables differ; fillBankedRowTable does the rest
// alike for both.
struct BankWord {
  std::uint16_t bankBits;
  std::uint16_t crossingMark;
  std::uint16_t markedLineBytes;  // the line length the crossing mark is reckoned for
};

// Window offset and bank word of each banked row, for `rows` rows (at most the table's) of
// `rowBytes` bytes. Returns the rows filled in.
std::uint16_t fillBankedRowTable(ScreenLayout& layout, std::uint16_t rows, std::uint16_t rowBytes,
                                 BankWord word) {
  // The table holds 480 banked rows; rows it does not hold are never drawn.
  if (rows > kMaxBankedRows) rows = kMaxBankedRows;
  // For 640-byte lines this is FD7Eh. Row 101 starts at FC80h and stays unmarked; row 102 starts
  // at FF00h, runs into the next bank and is marked.
  const std::uint16_t crossingFrom =
      static_cast<std::uint16_t>(kLastUnmarkedEnd - word.markedLineBytes);
  for (std::uint16_t y = 0; y < rows; ++y) {
    // The product needs 32 bits: row 479 of 640 bytes starts at 4AD80h, which is bank 4, offset
    // AD80h.
    const std::uint32_t start = static_cast<std::uint32_t>(rowBytes) * y;
    const std::uint16_t offset = static_cast<std::uint16_t>(start & 0xFFFF);
    std::uint16_t bank = static_cast<std::uint16_t>((start >> 16) & word.bankBits);
    if (offset >= crossingFrom) bank |= word.crossingMark;
    layout.rowTable[2 * y] = offset;
    layout.rowTable[2 * y + 1] = bank;
  }
  // The count after the cap, which setVesa takes as the screen height so that no row without a
  // table entry is drawn.
  return rows;
}

bool setCga(MachineServices& machine, Viewer& viewer, std::int16_t bits) {
  if (bits != 1) return false;
  // Even rows lie in the first 2000h bytes and odd rows in the second, hence the interleave of 2.
  buildLinearRowTable(viewer.layout, 200, 80, 2);
  setBiosMode(machine, video_modes::kCga640x200x2);
  setGeometry(viewer.layout, 640, 200, 80, segments::kColourText);
  return true;
}

bool setEga(MachineServices& machine, Viewer& viewer, std::int16_t bits) {
  if (bits > 4) return false;
  buildLinearRowTable(viewer.layout, 350, 80, 1);
  setGeometry(viewer.layout, 640, 350, 80, segments::kGraphics);
  setBiosMode(machine, video_modes::kEga640x350x16);
  // Comes after the mode set, because the BIOS loads its own default colours there. One-bit
  // pictures keep those defaults.
  if (bits != 1) loadPalette16(machine, viewer);
  return true;
}

// Up to 4 bits the picture gets 640x480 in 16 colours, where 80 bytes hold a row of each plane.
// Deeper pictures get 320x200 at one byte per pixel, which fits in a single 64 KB segment and
// needs no banks.
bool setVga(MachineServices& machine, Viewer& viewer, std::int16_t bits) {
  if (bits <= 4) {
    buildLinearRowTable(viewer.layout, 480, 80, 1);
    setGeometry(viewer.layout, 640, 480, 80, segments::kGraphics);
    setBiosMode(machine, video_modes::kVga640x480x16);
    if (bits != 1) loadPalette16(machine, viewer);
  } else {
    buildLinearRowTable(viewer.layout, 200, 320, 1);
    setGeometry(viewer.layout, 320, 200, 320, segments::kGraphics);
    setBiosMode(machine, video_modes::kVga320x200x256);
    loadDac256(machine, viewer);
  }
  return true;
}

bool setHercules(MachineServices& machine, Viewer& viewer, std::int16_t bits) {
  if (bits != 1) return false;
  // The card ignores the graphics bit of its mode register until this switch allows it, so it has
  // to come first.
  machine.portOut8(ports::kConfigurationSwitch, ports::hercules_config::kAllowGraphics);
  // Clears 4000h words, 32 KB: the four interleaved blocks of 2000h bytes that the row table below
  // points into.
  programHerculesCrtc(machine, ports::mono_mode::kGraphics, kHerculesGraphicsCrtc, 0x0000, 0x4000);
  buildLinearRowTable(viewer.layout, 348, 90, 4);
  setGeometry(viewer.layout, 720, 348, 90, segments::kMonoText);
  return true;
}

bool setChipset(MachineServices& machine, Viewer& viewer, AdapterKind kind) {
  setBiosMode(machine, static_cast<std::uint8_t>(modeNumber(kind)));
  if (kind == AdapterKind::Ati) {
    // atiBank sends its bank numbers to this port, so it must be known before the first row is
    // drawn.
    viewer.layout.atiExtendedPort = machine.readWord(segments::kVideoRom, kAtiExtendedPortOffset);
  }
  loadDac256(machine, viewer);
  setGeometry(viewer.layout, 640, 480, 640, segments::kGraphics);
  // Takes the width and height from the layout, so it must follow setGeometry.
  buildBankedRowTable(viewer);
  return true;
}

// Meaningful only once the mode information call in setVesa has filled the buffer.
std::uint16_t modeInfoWord(MachineServices& machine, const Viewer& viewer, std::uint16_t field) {
  return machine.readWord(viewer.codeSegment, static_cast<std::uint16_t>(kModeInfoBuffer + field));
}

bool setVesa(MachineServices& machine, Viewer& viewer) {
  if (!readVbeControllerInfo(machine, viewer)) return false;

  Regs set;
  set.ax = video_bios::kVesaSetMode;
  set.bx = video_modes::kVesa640x480x256;
  machine.biosVideo(set);
  loadDac256(machine, viewer);

  Regs mode;
  mode.ax = video_bios::kVesaModeInformation;
  mode.cx = video_modes::kVesa640x480x256;
  mode.es = viewer.codeSegment;
  mode.di = kModeInfoBuffer;
  // Fills the buffer that the shift, the line length and the height below are read from. vesaBank
  // goes on reading its window function there at each bank switch, so the buffer must stay intact
  // while the mode is in use.
  machine.biosVideo(mode);

  ScreenLayout& layout = viewer.layout;
  layout.bankShift = vesaBankShift(machine, viewer);
  // The card's own line length, which may be more than 640 bytes; row starts and crossing marks
  // are both reckoned from it.
  const std::uint16_t lineBytes = modeInfoWord(machine, viewer, kModeInfoBytesPerLine);
  const std::uint16_t rows = fillBankedRowTable(
      layout, modeInfoWord(machine, viewer, kModeInfoHeight), lineBytes,
      {.bankBits = kVesaBankBits, .crossingMark = kVesaCrossingMark, .markedLineBytes = lineBytes});
  // Drops the bank recorded under an earlier mode, so that selectBank does not skip a needed
  // switch because of a stale number.
  layout.currentBank = kNoBank;
  setGeometry(layout, 640, static_cast<std::int16_t>(rows), 640, segments::kGraphics);
  return true;
}

}  // namespace

// False means that the depth was refused, the VESA call failed or the kind has no graphics mode
// here. The super-VGA kinds ignore the depth and always get their 256-colour mode.
bool setDisplayMode(MachineServices& machine, Viewer& viewer, AdapterKind kind,
                    std::int16_t bitsPerPixel) {
  switch (kind) {
    case AdapterKind::Cga: return setCga(machine, viewer, bitsPerPixel);
    case AdapterKind::Ega: return setEga(machine, viewer, bitsPerPixel);
    case AdapterKind::Vga: return setVga(machine, viewer, bitsPerPixel);
    case AdapterKind::Hercules: return setHercules(machine, viewer, bitsPerPixel);
    case AdapterKind::Paradise:
    case AdapterKind::Ati:
    case AdapterKind::Trident8900:
    case AdapterKind::Tseng4000:
    case AdapterKind::Oak: return setChipset(machine, viewer, kind);
    case AdapterKind::Vesa: return setVesa(machine, viewer);
    default: return false;
  }
}

void buildBankedRowTable(Viewer& viewer) {
  ScreenLayout& layout = viewer.layout;
  // A negative height would turn into a huge unsigned count, so it becomes zero rows.
  const std::uint16_t rows =
      static_cast<std::uint16_t>(layout.screenHeight < 0 ? 0 : layout.screenHeight);
  fillBankedRowTable(layout, rows, static_cast<std::uint16_t>(layout.screenWidth),
                     {.bankBits = kChipsetBankBits,
                      .crossingMark = kChipsetCrossingMark,
                      .markedLineBytes = kChipsetLineBytes});
}

// Gives the power of two by which a bank number is multiplied to get a window position: a 64 KB
// window with 16 KB granules has the ratio 4, so the shift is 2. A granularity of zero is caught
// before the division, and a ratio outside the list, 1 included, gives no shift.
std::uint16_t vesaBankShift(MachineServices& machine, Viewer& viewer) {
  const std::uint16_t granularity = modeInfoWord(machine, viewer, kModeInfoGranularity);
  const std::uint16_t windowSize = modeInfoWord(machine, viewer, kModeInfoWindowSize);
  if (granularity == 0) return 0;
  switch (windowSize / granularity) {
    case 64: return 6;
    case 32: return 5;
    case 16: return 4;
    case 8: return 3;
    case 4: return 2;
    case 2: return 1;
    default: return 0;
  }
}

// Loads the CRTC and fills the memory while the picture is off, so that neither half-set timing
// nor old contents are shown. The mode value must come without the video-on bit, since that is
// added at the end and would carry into the next bit if already set. The fill count is in words.
void programHerculesCrtc(MachineServices& machine, std::uint8_t modeControl,
                         const std::uint8_t* table, std::uint16_t fillWord,
                         std::uint16_t fillCount) {
  machine.portOut8(ports::kModeControlMono, modeControl);  // display off while loading
  machine.disableInterrupts();
  for (std::uint8_t i = 0; i < kHerculesCrtcRegisters; ++i) {
    machine.portOut8(ports::kCrtcIndexMono, i);
    machine.portOut8(ports::kCrtcDataMono, table[i]);
  }
  machine.fillWords(segments::kMonoText, 0x0000, fillWord, fillCount);
  machine.portOut8(ports::kModeControlMono,
                   static_cast<std::uint8_t>(modeControl + ports::mono_mode::kVideoOn));
  machine.enableInterrupts();
}

}  // namespace picture
