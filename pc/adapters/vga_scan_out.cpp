// What the VGA sends to the monitor: video memory through the attribute controller and the DAC.
// Text cells are resolved to colours here and drawn by the text renderer (text_cells.h).
#include <array>
#include <memory>
#include <vector>

#include "pc/adapters/ports.h"
#include "pc/adapters/text_cells.h"
#include "pc/adapters/vga.h"

namespace pc {
namespace {

std::uint32_t toRgb(const DacEntry& c) {
  const auto widen = [](std::uint8_t v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); };
  return (widen(c[0]) << 16) | (widen(c[1]) << 8) | widen(c[2]);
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
      TextScreen screen;
      screen.columns = g.columns;
      screen.rows = g.rows;
      screen.cellWidth = cellWidth;
      screen.cellHeight = g.cellHeight;
      screen.lineGraphics = (regs_.attr[reg::kAttrModeControl] & 0x04) != 0;
      screen.cells.resize(static_cast<std::size_t>(g.columns) * g.rows);
      for (std::size_t i = 0; i < screen.cells.size(); ++i) {
        const std::size_t cell = (start + i) % kPlaneBytes;
        const std::uint8_t attribute = vram_[cell * 4 + 1];
        screen.cells[i] = {.character = vram_[cell * 4],
                           .foreground = attrRgb[attribute & 0x0F],
                           .background = attrRgb[(attribute >> 4) & (blink ? 0x07 : 0x0F)]};
      }
      frame = renderText(screen);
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
