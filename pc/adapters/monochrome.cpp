// The monochrome display adapter's ports and memory, and the scan-out it shares with the
// Hercules card.
#include "pc/adapters/monochrome.h"

#include <cstring>

#include "pc/adapters/ports.h"
#include "pc/adapters/text_cells.h"

namespace pc {
namespace {

constexpr std::uint32_t kDecodedEnd = 0xB8000;
constexpr std::uint32_t kNormal = 0xAAAAAA;
constexpr std::uint32_t kIntense = 0xFFFFFF;
constexpr std::uint32_t kLit = 0xFFFFFF;
constexpr int kGraphicsWidth = 720;
constexpr int kGraphicsHeight = 348;
constexpr int kGraphicsRowBytes = 90;
constexpr int kGraphicsBanks = 4;
constexpr std::size_t kBankBytes = 0x2000;
constexpr std::size_t kPageBytes = 0x8000;

// The monochrome attribute rules: 00h, 08h, 80h and 88h show nothing, 70h is reverse video,
// a foreground of 1 underlines, bit 3 is intensity.
TextCell monochromeCell(std::uint8_t character, std::uint8_t attribute) {
  TextCell cell;
  cell.character = character;
  const std::uint8_t colours = attribute & 0x77;
  if (colours == 0x00) {
    cell.character = 0x20;
  } else if (colours == 0x70) {
    cell.foreground = 0x000000;
    cell.background = kNormal;
  } else {
    cell.foreground = (attribute & 0x08) ? kIntense : kNormal;
    cell.underline = (attribute & 0x07) == 0x01;
  }
  return cell;
}

class MonochromeSnapshot : public DisplayAdapter::Snapshot {
 public:
  MonochromeSnapshot(std::uint8_t modeControl, std::uint16_t start,
                     const std::vector<std::uint8_t>& vram)
      : modeControl_(modeControl), start_(start), vram_(vram) {}
  Frame render() const override;

 private:
  Frame renderText() const;
  Frame renderGraphics() const;

  std::uint8_t modeControl_;
  std::uint16_t start_;
  std::vector<std::uint8_t> vram_;
};

Frame MonochromeSnapshot::render() const {
  Frame frame = (modeControl_ & ports::mono_mode::kGraphics) ? renderGraphics() : renderText();
  if ((modeControl_ & ports::mono_mode::kVideoOn) == 0) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0u);  // video off
  }
  return frame;
}

Frame MonochromeSnapshot::renderText() const {
  TextScreen screen;
  screen.columns = 80;
  screen.rows = 25;
  screen.cellWidth = 9;
  screen.cellHeight = 14;
  screen.lineGraphics = true;
  screen.cells.resize(static_cast<std::size_t>(screen.columns) * screen.rows);
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    const std::size_t at = ((start_ + i) * 2) % Monochrome::kTextMemoryBytes;
    screen.cells[i] = monochromeCell(vram_[at], vram_[at + 1]);
  }
  return pc::renderText(screen);
}

// Hercules graphics: 720 by 348 dots, row y at (y AND 3) * 2000h + (y >> 2) * 90 of the page.
Frame MonochromeSnapshot::renderGraphics() const {
  Frame frame;
  frame.width = kGraphicsWidth;
  frame.height = kGraphicsHeight;
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  const std::size_t page = (modeControl_ & ports::mono_mode::kPage1) ? kPageBytes : 0;
  std::uint32_t* out = frame.pixels.data();
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const std::size_t row = page + static_cast<std::size_t>(y % kGraphicsBanks) * kBankBytes +
                            static_cast<std::size_t>(y / kGraphicsBanks) * kGraphicsRowBytes;
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const std::uint8_t byte = vram_[(row + static_cast<std::size_t>(x >> 3)) % vram_.size()];
      *out++ = ((byte >> (7 - (x & 7))) & 1) ? kLit : 0x000000;
    }
  }
  return frame;
}

}  // namespace

Monochrome::Monochrome(const EmulatedClock& clock) : Monochrome(clock, kTextMemoryBytes) {}

Monochrome::Monochrome(const EmulatedClock& clock, std::size_t memoryBytes)
    : clock_(clock), vram_(memoryBytes, 0), crtc_(ports::kCrtcBaseMono) {}

void Monochrome::attach(PortBus& bus) {
  bus.claimRange(ports::kCrtcBaseMono, ports::kCrtcBaseMono + ports::kCrtcPortsDecoded - 1, *this);
  bus.claim(ports::kModeControlMono, *this);
  bus.claim(ports::kStatusMono, *this);
}

std::uint8_t Monochrome::in(std::uint16_t port) {
  if (crtc_.decodes(port)) return crtc_.in(port);
  if (port == ports::kStatusMono) return status(kTiming.at(clock_.nanos()));
  return PortBus::kFloatingBus;  // the mode control port cannot be read
}

void Monochrome::out(std::uint16_t port, std::uint8_t value) {
  if (crtc_.decodes(port)) {
    if (crtc_.out(port, value)) touched();
    return;
  }
  if (port == ports::kModeControlMono) {
    modeControl_ = value & acceptedModeBits();
    touched();
  }
}

// Hercules graphics are set and left through the mode control port alone; the BIOS knows only
// the text mode.
bool Monochrome::leavesGraphics(std::uint16_t port, std::uint8_t value) const {
  return port == ports::kModeControlMono && (modeControl_ & ports::mono_mode::kGraphics) != 0 &&
         (value & acceptedModeBits() & ports::mono_mode::kGraphics) == 0;
}

std::uint8_t Monochrome::acceptedModeBits() const {
  return ports::mono_mode::kHighResolution | ports::mono_mode::kVideoOn | ports::mono_mode::kBlink;
}

std::uint8_t Monochrome::status(const RasterTiming::Beam& beam) const {
  return beam.displayEnabled ? 0 : ports::mono_status::kHorizontalRetrace;
}

bool Monochrome::memoryOffset(std::uint32_t linear, std::size_t& offset) const {
  if (linear < kWindowFirst || linear >= kDecodedEnd) return false;
  offset = (linear - kWindowFirst) % kTextMemoryBytes;
  return true;
}

std::uint8_t Monochrome::readMemory(std::uint32_t linear) {
  std::size_t at = 0;
  return memoryOffset(linear, at) ? vram_[at] : PortBus::kFloatingBus;
}

void Monochrome::writeMemory(std::uint32_t linear, std::uint8_t value) {
  std::size_t at = 0;
  if (!memoryOffset(linear, at)) return;
  vram_[at] = value;
  touched();
}

void Monochrome::writeMemoryBlock(std::uint32_t linear, const std::uint8_t* source,
                                  std::size_t count) {
  std::size_t first = 0;
  std::size_t last = 0;
  if (count == 0) return;
  const bool contiguous = memoryOffset(linear, first) &&
                          memoryOffset(linear + static_cast<std::uint32_t>(count - 1), last) &&
                          last == first + count - 1;
  if (!contiguous) {
    DisplayAdapter::writeMemoryBlock(linear, source, count);
    return;
  }
  std::memcpy(&vram_[first], source, count);
  touched();
}

std::unique_ptr<DisplayAdapter::Snapshot> Monochrome::capture() const {
  return std::make_unique<MonochromeSnapshot>(modeControl_, crtc_.startAddress(), vram_);
}

}  // namespace pc
