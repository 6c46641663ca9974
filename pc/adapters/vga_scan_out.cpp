// What the VGA sends to the monitor: video memory through the attribute controller and the DAC;
// text through the character generator (text_renderer.h).
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "pc/adapters/ports.h"
#include "pc/adapters/vga.h"
#include "pc/board/text_renderer.h"

namespace pc {
namespace {

using reg::kAttrModeControl;
using reg::kCrtcCursorEnd;
using reg::kCrtcCursorHigh;
using reg::kCrtcCursorLineMask;
using reg::kCrtcCursorLow;
using reg::kCrtcCursorStart;
// The three masks here are tested against registers in textScreen(): the first two against
// attribute mode control, the last against the cursor start register.
constexpr std::uint8_t kAttrBlink = 0x08;
constexpr std::uint8_t kAttrLineGraphics = 0x04;
constexpr std::uint8_t kCursorOff = 0x20;

// Widens each 6-bit DAC component to 8 bits by repeating its top two bits at the bottom, so 63
// becomes 252 + 3 = 255 and 0 stays 0. Components must lie in 0 to 63, because a larger one would
// spill into the neighbouring colour of the packed 0xRRGGBB result.
std::uint32_t toRgb(const DacEntry& c) {
  const auto widen = [](std::uint8_t v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); };
  return (widen(c[0]) << 16) | (widen(c[1]) << 8) | widen(c[2]);
}

// Holds its own copies of the registers, DAC, geometry and video memory, so rendering needs no
// access to the live adapter and later guest writes cannot change a captured frame.
class VgaSnapshot : public DisplayAdapter::Snapshot {
 public:
  VgaSnapshot(const VgaRegisters& regs, const std::array<DacEntry, 256>& dac,
              const ScanGeometry& geometry, const std::vector<std::uint8_t>& vram,
              std::uint64_t frameNumber)
      : regs_(regs), dac_(dac), geometry_(geometry), vram_(vram), frameNumber_(frameNumber) {}
  Frame render() const override;
  std::optional<TextScreen> textScreen() const override;

 private:
  // Applies the DAC mask to the index, not to the colour, so several pixel values can share one
  // entry: with a mask of 0x0F, value 0x12 shows entry 2.
  std::array<std::uint32_t, 256> dacColours() const {
    std::array<std::uint32_t, 256> rgb{};
    for (int i = 0; i < 256; ++i) rgb[i] = toRgb(dac_[i & regs_.dacMask]);
    return rgb;
  }
  // The sixteen colours of a 4-bit pixel: palette register, colour select, then the DAC.
  std::array<std::uint32_t, 16> attributeColours() const {
    const std::array<std::uint32_t, 256> dacRgb = dacColours();
    std::array<std::uint32_t, 16> rgb{};
    for (int i = 0; i < 16; ++i) {
      // The plane enable bits mask the pixel before the palette lookup: with 0x07 enabled, pixel 9
      // uses palette register 1.
      const std::uint8_t p = regs_.attr[i & regs_.attr[reg::kAttrPlaneEnable] & 0x0F];
      const std::uint8_t select = regs_.attr[reg::kAttrColourSelect];
      // With bit 7 of mode control set, colour select bits 0-1 replace palette bits 4-5: palette
      // value 0x3A with select 0x01 gives 0x1A. Otherwise all six palette bits count.
      auto index = static_cast<std::uint8_t>((regs_.attr[kAttrModeControl] & 0x80)
                                                 ? ((p & 0x0F) | ((select & 0x03) << 4))
                                                 : (p & 0x3F));
      // Select bits 2-3 become index bits 6-7 in either case, choosing one of four 64-entry
      // blocks; select 0x04 adds 0x40.
      index = static_cast<std::uint8_t>(index | ((select & 0x0C) << 4));
      rgb[i] = dacRgb[index];
    }
    return rgb;
  }
  // The address counts positions within a plane, not bytes of vram_, which keeps four bytes for
  // each position.
  std::uint32_t startAddress() const {
    return static_cast<std::uint32_t>((regs_.crtc[reg::kCrtcStartHigh] << 8) |
                                      regs_.crtc[reg::kCrtcStartLow]);
  }

  static constexpr std::size_t kPlaneBytes = Vga::kPlaneBytes;
  VgaRegisters regs_;
  std::array<DacEntry, 256> dac_;
  ScanGeometry geometry_;
  std::vector<std::uint8_t> vram_;
  std::uint64_t frameNumber_;  // frames displayed since power-on: the blink phases
};

}  // namespace

// A zero frame period gives frame number 0 instead of a division by zero.
std::unique_ptr<DisplayAdapter::Snapshot> Vga::capture() const {
  const std::uint64_t period = framePeriod();
  return std::make_unique<VgaSnapshot>(regs_, dac_, geometry_, vram_,
                                       period == 0 ? 0 : clock_.nanos() / period);
}

// Gathers cells, colours and cursor for the text renderer; graphics formats yield nullopt.
std::optional<TextScreen> VgaSnapshot::textScreen() const {
  const ScanGeometry& g = geometry_;
  if (g.format != ScanFormat::Text) return std::nullopt;
  const int cellWidth = (regs_.seq[reg::kSeqClockingMode] & 0x01) ? 8 : 9;
  const std::array<std::uint32_t, 16> attrRgb = attributeColours();
  const std::uint32_t start = startAddress();
    TextScreen text;
    text.columns = g.columns;
    text.rows = g.rows;
    text.cellWidth = cellWidth;
    text.cellHeight = g.cellHeight;
    text.colours = attrRgb;
    text.blinkAttribute = (regs_.attr[kAttrModeControl] & kAttrBlink) != 0;
    text.lineGraphics = (regs_.attr[kAttrModeControl] & kAttrLineGraphics) != 0;
    text.charactersShown = characterPhase(frameNumber_);
    text.cursorShown = cursorPhase(frameNumber_);
    text.cells.resize(static_cast<std::size_t>(g.columns) * g.rows);
    // Plane 0 holds the character and plane 1 the attribute. The address wraps at the end of the
    // plane, so a page that starts near it continues from offset 0.
    for (std::size_t i = 0; i < text.cells.size(); ++i) {
      const std::size_t cell = (start + i) % kPlaneBytes;
      text.cells[i] = {vram_[cell * 4], vram_[cell * 4 + 1]};
    }
    const std::uint8_t cursorStart = regs_.crtc[kCrtcCursorStart];
    // The subtraction is unsigned on purpose of the range test below: a cursor before the start
    // address, say 79 against 80, wraps to a huge value and counts as off screen.
    const std::uint32_t cursorAt =
        static_cast<std::uint32_t>((regs_.crtc[kCrtcCursorHigh] << 8) | regs_.crtc[kCrtcCursorLow]) -
        start;
    text.cursor.firstLine = cursorStart & kCrtcCursorLineMask;
    text.cursor.lastLine = regs_.crtc[kCrtcCursorEnd] & kCrtcCursorLineMask;
    text.cursor.enabled = (cursorStart & kCursorOff) == 0 && g.columns > 0 &&
                          cursorAt < static_cast<std::uint32_t>(g.columns * g.rows) &&
                          text.cursor.firstLine <= text.cursor.lastLine;
    // Guards the divisions. Row and column are filled in even for a disabled cursor, so they mean
    // something only when enabled is true.
    if (g.columns > 0) {
      text.cursor.row = static_cast<int>(cursorAt / static_cast<std::uint32_t>(g.columns));
      text.cursor.column = static_cast<int>(cursorAt % static_cast<std::uint32_t>(g.columns));
    }
  return text;
}

Frame VgaSnapshot::render() const {
  Frame frame;
  const ScanGeometry& g = geometry_;
  const bool textMode = g.format == ScanFormat::Text;
  const int cellWidth = (regs_.seq[reg::kSeqClockingMode] & 0x01) ? 8 : 9;
  frame.width = textMode ? g.columns * cellWidth : g.width;
  frame.height = textMode ? g.rows * g.cellHeight : g.height;
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
  // The picture needs bit 5 of the attribute index set and bit 5 of the clocking mode clear.
  // Otherwise the frame keeps its full size and stays black.
  const bool screenOn = (regs_.attrIndex & 0x20) != 0 && (regs_.seq[reg::kSeqClockingMode] & 0x20) == 0;
  if (!screenOn) return frame;

  const std::array<std::uint32_t, 256> dacRgb = dacColours();
  const std::array<std::uint32_t, 16> attrRgb = attributeColours();
  std::uint32_t* out = frame.pixels.data();
  const std::uint32_t start = startAddress();
  switch (g.format) {
    case ScanFormat::Text:
      // The dereference holds because textScreen() is empty only for formats other than Text.
      return renderTextScreen(*textScreen());
    case ScanFormat::Planar16:
      for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
          const int row = g.interlaced ? (y >> 1) * g.pitch + (y & 1) * 0x2000 : y * g.pitch;
          const std::size_t off = (start + static_cast<std::uint32_t>(row + (x >> 3))) % kPlaneBytes;
          // The leftmost of the eight pixels in a byte is bit 7.
          const int bit = 7 - (x & 7);
          const std::uint8_t* planes = &vram_[off * 4];
          const int pixel = ((planes[0] >> bit) & 1) | (((planes[1] >> bit) & 1) << 1) |
                            (((planes[2] >> bit) & 1) << 2) | (((planes[3] >> bit) & 1) << 3);
          *out++ = attrRgb[pixel];
        }
      }
      break;
    case ScanFormat::Chain256:
    case ScanFormat::Packed256: {
      // Chain256 turns the start address into bytes, so 0x100 becomes 0x400; Packed256 scans from
      // byte 0 whatever the start registers hold.
      const std::size_t base = g.format == ScanFormat::Chain256 ? start * 4u : 0u;
      for (int y = 0; y < g.height; ++y) {
        const std::size_t rowStart = base + static_cast<std::size_t>(y) * g.pitch;
        for (int x = 0; x < g.width; ++x) {
          *out++ = dacRgb[vram_[(rowStart + x) % vram_.size()]];
        }
      }
      break;
    }
  }
  return frame;
}

}  // namespace pc
