// What the VGA sends to the monitor: video memory through the attribute controller and the DAC.
// Text is drawn without a character generator: each cell shows its background colour and, for a
// character that is not blank, a simple shape in its foreground colour (blocks, halves and shades
// as themselves, every other character as a plain block).
#include <array>
#include <memory>
#include <vector>

#include "pc/adapters/ports.h"
#include "pc/adapters/vga.h"

namespace pc {
namespace {

std::uint32_t toRgb(const DacEntry& c) {
  const auto widen = [](std::uint8_t v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); };
  return (widen(c[0]) << 16) | (widen(c[1]) << 8) | widen(c[2]);
}

bool glyphPixel(std::uint8_t ch, int x, int y, int cellHeight) {
  const int half = cellHeight / 2;
  switch (ch) {
    case 0x00:
    case 0x20:
    case 0xFF: return false;
    case 0xDB: return x < 8;
    case 0xDC: return x < 8 && y >= half;
    case 0xDF: return x < 8 && y < half;
    case 0xDD: return x < 4;
    case 0xDE: return x >= 4 && x < 8;
    case 0xB0: return x < 8 && (x + y) % 4 == 0;
    case 0xB1: return x < 8 && (x + y) % 2 == 0;
    case 0xB2: return x < 8 && (x + y) % 4 != 0;
    case '_': return x < 8 && y == cellHeight - 3;
    case '-':
    case 0xC4: return x < 8 && y == half;
    default: return x >= 1 && x < 7 && y >= cellHeight / 4 && y < cellHeight - cellHeight / 5;
  }
}

class VgaSnapshot : public DisplayAdapter::Snapshot {
 public:
  VgaSnapshot(const VgaRegisters& regs, const std::array<DacEntry, 256>& dac,
              const ScanGeometry& geometry, const std::vector<std::uint8_t>& vram)
      : regs_(regs), dac_(dac), geometry_(geometry), vram_(vram) {}
  Frame render() const override;

 private:
  static constexpr std::size_t kPlaneBytes = Vga::kPlaneBytes;
  VgaRegisters regs_;
  std::array<DacEntry, 256> dac_;
  ScanGeometry geometry_;
  std::vector<std::uint8_t> vram_;
};

}  // namespace

std::unique_ptr<DisplayAdapter::Snapshot> Vga::capture() const {
  return std::make_unique<VgaSnapshot>(regs_, dac_, geometry_, vram_);
}

Frame VgaSnapshot::render() const {
  Frame frame;
  const ScanGeometry& g = geometry_;
  const bool textMode = g.format == ScanFormat::Text;
  const int cellWidth = (regs_.seq[reg::kSeqClockingMode] & 0x01) ? 8 : 9;
  frame.width = textMode ? g.columns * cellWidth : g.width;
  frame.height = textMode ? g.rows * g.cellHeight : g.height;
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
  const bool screenOn = (regs_.attrIndex & 0x20) != 0 && (regs_.seq[reg::kSeqClockingMode] & 0x20) == 0;
  if (!screenOn) return frame;

  std::array<std::uint32_t, 256> dacRgb{};
  for (int i = 0; i < 256; ++i) dacRgb[i] = toRgb(dac_[i & regs_.dacMask]);
  // The sixteen colours of a 4-bit pixel: palette register, colour select, then the DAC.
  std::array<std::uint32_t, 16> attrRgb{};
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t p = regs_.attr[i & regs_.attr[reg::kAttrPlaneEnable] & 0x0F];
    const std::uint8_t select = regs_.attr[reg::kAttrColourSelect];
    auto index = static_cast<std::uint8_t>((regs_.attr[reg::kAttrModeControl] & 0x80)
                                               ? ((p & 0x0F) | ((select & 0x03) << 4))
                                               : (p & 0x3F));
    index = static_cast<std::uint8_t>(index | ((select & 0x0C) << 4));
    attrRgb[i] = dacRgb[index];
  }

  std::uint32_t* out = frame.pixels.data();
  const std::uint32_t start = static_cast<std::uint32_t>((regs_.crtc[reg::kCrtcStartHigh] << 8) |
                                                         regs_.crtc[reg::kCrtcStartLow]);
  switch (g.format) {
    case ScanFormat::Text: {
      const bool blink = (regs_.attr[reg::kAttrModeControl] & 0x08) != 0;
      const bool lineGraphics = (regs_.attr[reg::kAttrModeControl] & 0x04) != 0;
      for (int row = 0; row < g.rows; ++row) {
        for (int col = 0; col < g.columns; ++col) {
          const std::size_t cell = (start + static_cast<std::uint32_t>(row * g.columns + col)) %
                                   kPlaneBytes;
          const std::uint8_t ch = vram_[cell * 4];
          const std::uint8_t attribute = vram_[cell * 4 + 1];
          const std::uint32_t fg = attrRgb[attribute & 0x0F];
          const std::uint32_t bg = attrRgb[(attribute >> 4) & (blink ? 0x07 : 0x0F)];
          for (int y = 0; y < g.cellHeight; ++y) {
            std::uint32_t* line = out + static_cast<std::size_t>(row * g.cellHeight + y) * frame.width +
                                  col * cellWidth;
            for (int x = 0; x < cellWidth; ++x) {
              // The ninth column repeats the eighth for the line-drawing characters.
              const int gx = (x == 8 && lineGraphics && ch >= 0xC0 && ch <= 0xDF) ? 7 : x;
              line[x] = glyphPixel(ch, gx, y, g.cellHeight) ? fg : bg;
            }
          }
        }
      }
      break;
    }
    case ScanFormat::Planar16:
      for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
          const int row = g.interlaced ? (y >> 1) * g.pitch + (y & 1) * 0x2000 : y * g.pitch;
          const std::size_t off = (start + static_cast<std::uint32_t>(row + (x >> 3))) % kPlaneBytes;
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
