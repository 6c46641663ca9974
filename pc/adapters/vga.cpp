// The VGA's registers on the port bus, its memory decode and its display timing.
#include "pc/adapters/vga.h"

#include <algorithm>
#include <cstring>

#include "pc/adapters/ports.h"
#include "pc/adapters/video_bios_numbers.h"

namespace pc {
namespace {

// Bits of the sequencer's memory mode register. The second is set to turn odd/even addressing off,
// so a clear bit means it is on.
constexpr std::uint8_t kChain4 = 0x08;
constexpr std::uint8_t kOddEvenOff = 0x04;

// The count is taken modulo 8 and the bits shifted out return at the top: 81h rotated by 1 gives
// C0h.
std::uint8_t rotateRight(std::uint8_t v, int n) {
  n &= 7;
  return n == 0 ? v : static_cast<std::uint8_t>((v >> n) | (v << (8 - n)));
}

// The function is bits 3-4 of the data rotate register; 0 passes the data through without the
// latch.
std::uint8_t combine(std::uint8_t data, std::uint8_t latch, int function) {
  switch (function) {
    case 1: return static_cast<std::uint8_t>(data & latch);
    case 2: return static_cast<std::uint8_t>(data | latch);
    case 3: return static_cast<std::uint8_t>(data ^ latch);
    default: return data;
  }
}

}  // namespace

Vga::Vga(const EmulatedClock& clock) : clock_(clock), vram_(kMemoryBytes, 0) {}

void Vga::attach(PortBus& bus) {
  // The whole range is claimed, so ports in it that in() has no case for read as the floating bus.
  // Both CRTC addressings are claimed too, because a write to the miscellaneous output register
  // can switch between them at any time; in() and out() then decide which one answers.
  bus.claimRange(ports::kAttribute, ports::kGraphicsData, *this);
  bus.claimRange(ports::kCrtcIndexMono, ports::kCrtcDataMono, *this);
  bus.claim(ports::kStatusMono, *this);
  bus.claimRange(ports::kCrtcIndexColour, ports::kCrtcDataColour, *this);
  bus.claim(ports::kStatusColour, *this);
}

template <std::size_t N>
std::uint8_t Vga::readIndexed(RegisterFile file, const std::array<std::uint8_t, N>& registers,
                              std::uint8_t index) {
  // An index past the array goes to the derived chipset first, and one that it does not know
  // either reads as 0.
  if (index < N) return registers[index];
  std::uint8_t value = 0x00;
  return readExtension(file, index, value) ? value : 0x00;
}

std::uint8_t Vga::in(std::uint16_t port) {
  const bool colour = colourAddressing();
  switch (port) {
    case ports::kAttribute: return regs_.attrIndex;
    case ports::kAttributeRead: return readAttributeData();
    case ports::kMiscWrite: return 0x00;  // input status 0
    case ports::kVideoEnable: return 0x01;
    case ports::kSequencerIndex: return regs_.seqIndex;
    case ports::kSequencerData:
      return readIndexed(RegisterFile::Sequencer, regs_.seq, regs_.seqIndex);
    case ports::kDacMask: return regs_.dacMask;
    case ports::kDacReadIndex: return regs_.dacState;
    case ports::kDacWriteIndex: return regs_.dacWriteIndex;
    case ports::kDacData: return readDacData();
    case ports::kFeatureRead: return regs_.featureControl;
    case ports::kMiscRead: return regs_.misc;
    case ports::kGraphicsIndex: return regs_.gcIndex;
    case ports::kGraphicsData: return readIndexed(RegisterFile::Graphics, regs_.gc, regs_.gcIndex);
    case ports::kCrtcIndexMono:
    case ports::kCrtcIndexColour:
      // The addressing that is not selected behaves as an empty port: the break leads to the
      // floating bus value.
      if (colour != (port == ports::kCrtcIndexColour)) break;
      return regs_.crtcIndex;
    case ports::kCrtcDataMono:
    case ports::kCrtcDataColour:
      if (colour != (port == ports::kCrtcDataColour)) break;
      return readIndexed(RegisterFile::Crtc, regs_.crtc, regs_.crtcIndex);
    case ports::kStatusMono:
    case ports::kStatusColour:
      if (colour != (port == ports::kStatusColour)) break;
      // Reading the status port resets the attribute port's flip-flop, so the next write to 3C0h
      // is taken as an index. Programs rely on this because they cannot read which state it is in.
      regs_.attrExpectsData = false;
      return inputStatus1(clock_.nanos());
    default: break;
  }
  return PortBus::kFloatingBus;
}

void Vga::out(std::uint16_t port, std::uint8_t value) {
  const bool colour = colourAddressing();
  switch (port) {
    case ports::kAttribute: writeAttributePort(value); return;
    case ports::kMiscWrite: regs_.misc = value; touched(); return;
    case ports::kSequencerIndex: regs_.seqIndex = value; return;
    case ports::kSequencerData:
      if (regs_.seqIndex < regs_.seq.size()) {
        regs_.seq[regs_.seqIndex] = value;
        // The other sequencer registers here steer how the processor reaches memory; the clocking
        // mode also shapes the displayed picture.
        if (regs_.seqIndex == reg::kSeqClockingMode) touched();
      } else {
        writeExtension(RegisterFile::Sequencer, regs_.seqIndex, value);
      }
      return;
    case ports::kDacMask: regs_.dacMask = value; touched(); return;
    case ports::kDacReadIndex:
      regs_.dacReadIndex = value;
      // Setting an index restarts the red, green, blue sequence, so an unfinished triple cannot
      // shift the colours of the next one. Reading and writing keep separate indexes and steps.
      regs_.dacReadStep = 0;
      regs_.dacState = 0x03;
      return;
    case ports::kDacWriteIndex:
      regs_.dacWriteIndex = value;
      regs_.dacWriteStep = 0;
      regs_.dacState = 0x00;
      return;
    case ports::kDacData: writeDacData(value); return;
    case ports::kGraphicsIndex: regs_.gcIndex = value; return;
    case ports::kGraphicsData:
      if (regs_.gcIndex < regs_.gc.size()) {
        regs_.gc[regs_.gcIndex] = value;
      } else {
        writeExtension(RegisterFile::Graphics, regs_.gcIndex, value);
      }
      return;
    case ports::kCrtcIndexMono:
    case ports::kCrtcIndexColour:
      if (colour == (port == ports::kCrtcIndexColour)) regs_.crtcIndex = value;
      return;
    case ports::kCrtcDataMono:
    case ports::kCrtcDataColour:
      // The decode result is passed on rather than tested here, so writeCrtc drops a write to the
      // inactive addressing before it can reach a register or an extension.
      writeCrtc(colour == (port == ports::kCrtcDataColour), value);
      return;
    case ports::kStatusMono:
    case ports::kStatusColour:
      if (colour == (port == ports::kStatusColour)) regs_.featureControl = value;
      return;
    default: return;
  }
}

void Vga::writeCrtc(bool decoded, std::uint8_t value) {
  if (!decoded) return;
  if (regs_.crtcIndex >= regs_.crtc.size()) {
    writeExtension(RegisterFile::Crtc, regs_.crtcIndex, value);
    return;
  }
  // Bit 7 of index 11h guards indexes 0 to 7, which hold the horizontal timing and vertical total.
  // Index 11h itself stays writable, so a program can clear the bit and then load new timings.
  const bool protectedRegs = (regs_.crtc[reg::kCrtcVerticalRetraceEnd] & 0x80) != 0;
  if (protectedRegs && regs_.crtcIndex < reg::kCrtcOverflow) return;
  if (protectedRegs && regs_.crtcIndex == reg::kCrtcOverflow) {
    // Only the line compare bit 4 of the overflow register stays writable.
    std::uint8_t& overflow = regs_.crtc[reg::kCrtcOverflow];
    // With 1Fh stored, a protected write of 00h gives 0Fh: bit 4 follows the new value and the
    // others keep the old one.
    overflow = static_cast<std::uint8_t>((overflow & ~0x10) | (value & 0x10));
  } else {
    regs_.crtc[regs_.crtcIndex] = value;
  }
  touched();
}

bool Vga::readExtension(RegisterFile, std::uint8_t, std::uint8_t&) { return false; }

bool Vga::writeExtension(RegisterFile, std::uint8_t, std::uint8_t) { return false; }

void Vga::signRom(std::span<std::uint8_t>) const {}

void Vga::modeSet(bool) { setBanks(0, 0); }

// The bases are byte offsets into video memory and count only while the packed window is on; the
// planar, chain-4 and odd/even paths ignore them.
void Vga::setBanks(std::uint32_t readBase, std::uint32_t writeBase) {
  readBase_ = readBase;
  writeBase_ = writeBase;
}

std::uint8_t Vga::readAttributeData() {
  return readIndexed(RegisterFile::Attribute, regs_.attr, regs_.attrIndex & 0x1F);
}

void Vga::writeAttributePort(std::uint8_t value) {
  // One port takes index and data in turn. The index keeps bit 5, the screen-on bit, which is why
  // an index write alone calls touched(); the register number is only bits 0-4.
  if (!regs_.attrExpectsData) {
    regs_.attrIndex = value & 0x3F;
    regs_.attrExpectsData = true;
    touched();
    return;
  }
  const std::uint8_t index = regs_.attrIndex & 0x1F;
  if (index < regs_.attr.size()) {
    regs_.attr[index] = value;
    touched();
  } else {
    writeExtension(RegisterFile::Attribute, index, value);
  }
  regs_.attrExpectsData = false;
}

void Vga::writeDacData(std::uint8_t value) {
  // Components wait in the latch until the third arrives, so an entry changes as a whole and the
  // palette never holds a half-written colour. The index then moves on, letting a program load
  // consecutive entries without setting it again.
  regs_.dacLatch[regs_.dacWriteStep] = value & 0x3F;
  if (++regs_.dacWriteStep == 3) {
    dac_[regs_.dacWriteIndex] = regs_.dacLatch;
    ++regs_.dacWriteIndex;
    regs_.dacWriteStep = 0;
    touched();
  }
}

std::uint8_t Vga::readDacData() {
  const std::uint8_t value = dac_[regs_.dacReadIndex][regs_.dacReadStep];
  if (++regs_.dacReadStep == 3) {
    ++regs_.dacReadIndex;
    regs_.dacReadStep = 0;
  }
  return value;
}

// --- Memory -------------------------------------------------------------------------------------

inline Vga::Window Vga::window() const {
  // Bits 2-3 choose the window: 05h gives 1, the 64 KB at the graphics segment, and 0Eh gives 3,
  // the 32 KB of colour text.
  switch ((regs_.gc[reg::kGcMiscellaneous] >> 2) & 3) {
    case 1: return {.first = segments::physical(segments::kGraphics), .size = 0x10000};
    case 2: return {.first = segments::physical(segments::kMonoText), .size = 0x8000};
    case 3: return {.first = segments::physical(segments::kColourText), .size = 0x8000};
    default: return {.first = segments::physical(segments::kGraphics), .size = 0x20000};
  }
}

bool Vga::windowOffset(std::uint32_t linear, std::uint32_t& offset) const {
  const Window w = window();
  // The first test must come before the subtraction, which is unsigned and would wrap for an
  // address below the window. The offset is left unset on failure.
  if (linear < w.first || linear - w.first >= w.size) return false;
  offset = linear - w.first;
  return true;
}

std::uint8_t Vga::readPlanar(std::uint32_t planeOffset) {
  // The four planes are interleaved, so the bytes sharing one plane offset lie side by side:
  // offset 10h is found at 40h to 43h.
  const std::uint8_t* cell = &vram_[planeOffset * 4];
  // All four latches load in either read mode, as later writes may take their unmasked bits from
  // them.
  std::memcpy(latch_.data(), cell, 4);
  if ((regs_.gc[reg::kGcMode] & 0x08) == 0) return latch_[regs_.gc[reg::kGcReadMapSelect] & 3];
  // Read mode 1: a bit is set where every plane that counts matches the colour compare value.
  std::uint8_t result = 0xFF;
  for (int p = 0; p < 4; ++p) {
    if (((regs_.gc[reg::kGcColourDontCare] >> p) & 1) == 0) continue;
    const std::uint8_t want = ((regs_.gc[reg::kGcColourCompare] >> p) & 1) ? 0xFF : 0x00;
    // For a plane holding F0h and a wanted 1, the XOR gives 0Fh and the result keeps F0h, the
    // matching dots. If no plane counts, the result stays FFh.
    result = static_cast<std::uint8_t>(result & ~(latch_[p] ^ want));
  }
  return result;
}

// Each enabled plane is worked out on its own from the value, set/reset and the latches left by
// the last planar read. A program that wants to keep some dots of a byte must therefore read that
// byte before writing it.
void Vga::writePlanar(std::uint32_t planeOffset, std::uint8_t value) {
  const std::uint8_t mapMask = regs_.seq[reg::kSeqMapMask];
  const std::uint8_t setReset = regs_.gc[reg::kGcSetReset];
  const std::uint8_t enableSetReset = regs_.gc[reg::kGcEnableSetReset];
  const int function = (regs_.gc[reg::kGcDataRotate] >> 3) & 3;
  const int rotation = regs_.gc[reg::kGcDataRotate] & 7;
  const std::uint8_t bitMask = regs_.gc[reg::kGcBitMask];
  std::uint8_t* cell = &vram_[planeOffset * 4];
  for (int p = 0; p < 4; ++p) {
    if (((mapMask >> p) & 1) == 0) continue;
    const std::uint8_t srBits = ((setReset >> p) & 1) ? 0xFF : 0x00;
    std::uint8_t data = 0;
    std::uint8_t mask = bitMask;
    switch (regs_.gc[reg::kGcMode] & 3) {
      case 0:
        // Write mode 0 takes a plane's data from set/reset where that is enabled, otherwise from
        // the rotated value.
        data = ((enableSetReset >> p) & 1) ? srBits : rotateRight(value, rotation);
        data = combine(data, latch_[p], function);
        break;
      // Write mode 1 copies the latches and ignores the value, logical function and bit mask;
      // continue skips the merge below.
      case 1: cell[p] = latch_[p]; continue;
      case 2:
        // Write mode 2 treats the low four bits of the value as a colour: 05h fills planes 0 and 2
        // with ones before the function and mask apply.
        data = combine(((value >> p) & 1) ? 0xFF : 0x00, latch_[p], function);
        break;
      default:
        // Write mode 3 uses the rotated value to narrow the bit mask, and the colour comes from
        // set/reset whether or not it is enabled.
        mask = static_cast<std::uint8_t>(rotateRight(value, rotation) & bitMask);
        data = combine(srBits, latch_[p], function);
        break;
    }
    // Bits outside the mask come from the latch, not from memory: data FFh, mask 0Fh and latch A0h
    // store AFh.
    cell[p] = static_cast<std::uint8_t>((data & mask) | (latch_[p] & ~mask));
  }
}

std::uint8_t Vga::readMemory(std::uint32_t linear) {
  std::uint32_t off = 0;
  if (!windowOffset(linear, off)) return PortBus::kFloatingBus;
  // The mask wraps an address past the end back to the start, which works as a modulo only while
  // kMemoryBytes is a power of two.
  if (packed_) return vram_[(readBase_ + off) & (kMemoryBytes - 1)];
  const std::uint8_t memoryMode = regs_.seq[reg::kSeqMemoryMode];
  // In chain-4 the low two address bits select the plane, and with interleaved planes that is just
  // the linear offset.
  if (memoryMode & kChain4) return vram_[off];
  // Even addresses reach plane 0 and odd ones plane 1, so text characters and attributes fall into
  // separate planes: offset 5 maps to byte 9, plane 1 of cell 2.
  if ((memoryMode & kOddEvenOff) == 0) return vram_[(off >> 1) * 4 + (off & 1)];
  return readPlanar(off);
}

void Vga::writeMemory(std::uint32_t linear, std::uint8_t value) {
  std::uint32_t off = 0;
  if (!windowOffset(linear, off)) return;
  if (packed_) {
    vram_[(writeBase_ + off) & (kMemoryBytes - 1)] = value;
  } else {
    const std::uint8_t memoryMode = regs_.seq[reg::kSeqMemoryMode];
    const std::uint8_t mapMask = regs_.seq[reg::kSeqMapMask];
    if (memoryMode & kChain4) {
      // The map mask applies here too: a byte whose plane is disabled is dropped.
      if ((mapMask >> (off & 3)) & 1) vram_[off] = value;
    } else if ((memoryMode & kOddEvenOff) == 0) {
      if ((mapMask >> (off & 1)) & 1) vram_[(off >> 1) * 4 + (off & 1)] = value;
    } else {
      writePlanar(off, value);
    }
  }
  touched();
}

// Copies a run at once where that stores the same bytes as writeMemory would one by one, and
// leaves other cases to the base class. A new write rule in writeMemory or writePlanar must be
// reflected in the conditions here.
void Vga::writeMemoryBlock(std::uint32_t linear, const std::uint8_t* source, std::size_t count) {
  if (count == 0) return;
  const Window w = window();
  if (linear < w.first || linear - w.first + count > w.size) {
    DisplayAdapter::writeMemoryBlock(linear, source, count);
    return;
  }
  const std::uint32_t first = linear - w.first;
  const std::uint8_t memoryMode = regs_.seq[reg::kSeqMemoryMode];
  const std::uint8_t mapMask = regs_.seq[reg::kSeqMapMask];
  if (packed_) {
    const std::uint32_t address = (writeBase_ + first) & (kMemoryBytes - 1);
    // A run that would cross the end of memory has to wrap, which a single copy cannot do, so it
    // falls through to the base class.
    if (address + count <= vram_.size()) {
      std::memcpy(&vram_[address], source, count);
      touched();
      return;
    }
  } else if ((memoryMode & kChain4) && mapMask == 0x0F) {
    std::memcpy(&vram_[first], source, count);
    touched();
    return;
  } else if ((memoryMode & (kChain4 | kOddEvenOff)) == kOddEvenOff &&
             (regs_.gc[reg::kGcMode] & 3) == 0 && regs_.gc[reg::kGcDataRotate] == 0 &&
             regs_.gc[reg::kGcEnableSetReset] == 0 && regs_.gc[reg::kGcBitMask] == 0xFF) {
    // Plain planar stores: each byte goes to every plane the map mask enables.
    std::uint8_t* cell = &vram_[std::size_t{first} * 4];
    for (std::size_t i = 0; i < count; ++i, cell += 4) {
      for (int p = 0; p < 4; ++p) {
        if ((mapMask >> p) & 1) cell[p] = source[i];
      }
    }
    touched();
    return;
  }
  DisplayAdapter::writeMemoryBlock(linear, source, count);
}

// --- What the BIOS programs ---------------------------------------------------------------------

void Vga::loadModeRegisters(const VgaModeRegisters& mode) {
  regs_.misc = mode.misc;
  regs_.seq = mode.seq;
  regs_.crtc = mode.crtc;
  regs_.gc = mode.gc;
  regs_.attr = mode.attr;
  // Without this bit the screen would count as blank while the palette is loaded.
  regs_.attrIndex = ports::attr_index::kScreenOn;
  regs_.attrExpectsData = false;
  regs_.dacMask = 0xFF;
  regs_.dacWriteStep = 0;
  regs_.dacReadStep = 0;
  latch_.fill(0);
  touched();
}

void Vga::setGeometry(const ScanGeometry& geometry) {
  geometry_ = geometry;
  touched();
}

void Vga::clearMemory(bool text) {
  if (text) {
    for (std::size_t i = 0; i < vram_.size(); i += 4) {
      // A space with attribute 07h goes into planes 0 and 1, where odd/even addressing finds
      // character and attribute.
      vram_[i] = 0x20;
      vram_[i + 1] = 0x07;
      vram_[i + 2] = 0;
      vram_[i + 3] = 0;
    }
  } else {
    std::fill(vram_.begin(), vram_.end(), std::uint8_t{0});
  }
  touched();
}

void Vga::setDac(std::uint8_t index, DacEntry rgb) {
  // DAC components have six bits. The excess is cut off, not scaled, so 40h becomes 0 and FFh
  // becomes 3Fh.
  for (auto& c : rgb) c &= 0x3F;
  dac_[index] = rgb;
  touched();
}

void Vga::setAttribute(std::uint8_t index, std::uint8_t value) {
  if (index < regs_.attr.size()) regs_.attr[index] = value;
  touched();
}

// The granularity is in bytes per window position. Both banks return to 0, so the window starts at
// the beginning of memory whatever was selected before.
void Vga::enablePackedWindow(std::uint32_t granularity) {
  packed_ = true;
  granularity_ = granularity;
  windowPosition_ = 0;
  setBanks(0, 0);
  touched();
}

void Vga::disablePackedWindow() {
  packed_ = false;
  windowPosition_ = 0;
  setBanks(0, 0);
}

bool Vga::setWindowPosition(std::uint16_t position) {
  // The product is formed in 64 bits so that a large position cannot wrap round and pass the range
  // test. A position of 3 with 10000h granularity gives 30000h; a refused one leaves the current
  // window as it was.
  const std::uint64_t base = std::uint64_t{position} * granularity_;
  if (base >= vram_.size()) return false;
  windowPosition_ = position;
  setBanks(static_cast<std::uint32_t>(base), static_cast<std::uint32_t>(base));
  return true;
}

// --- Timing -------------------------------------------------------------------------------------

Vga::Timing Vga::timing() const {
  // The vertical size follows the sync polarities in the miscellaneous output register, as the
  // monitor sees them: 480 lines at 60 Hz, 350 or 400 lines at 70 Hz.
  switch (regs_.misc & 0xC0) {
    case 0xC0:
      // 525 lines of 31,746 ns make a frame of about 16.67 ms; the 449-line frames below take
      // about 14.29 ms.
      return {.totalLines = 525, .visibleLines = 480, .syncStart = 490, .lineNanos = 31'746};
    case 0x80:
      return {.totalLines = 449, .visibleLines = 350, .syncStart = 387, .lineNanos = 31'817};
    default:
      return {.totalLines = 449, .visibleLines = 400, .syncStart = 412, .lineNanos = 31'817};
  }
}

std::uint64_t Vga::framePeriod() const {
  const Timing t = timing();
  return static_cast<std::uint64_t>(t.totalLines) * t.lineNanos;
}

// The result follows from the time and the selected timing alone, so polling loops see the bits
// change only as the emulated clock advances.
std::uint8_t Vga::inputStatus1(std::uint64_t nanos) const {
  const Timing t = timing();
  const std::uint64_t inFrame = nanos % (static_cast<std::uint64_t>(t.totalLines) * t.lineNanos);
  const auto line = static_cast<int>(inFrame / t.lineNanos);
  const std::uint64_t inLine = inFrame % t.lineNanos;
  const bool retrace = line >= t.syncStart && line < t.syncStart + 2;
  const bool blank = line >= t.visibleLines || inLine >= t.lineNanos * 4 / 5;
  return static_cast<std::uint8_t>((retrace ? ports::input_status::kVerticalRetrace : 0) |
                                   (blank ? ports::input_status::kDisplayInactive : 0));
}

}  // namespace pc
