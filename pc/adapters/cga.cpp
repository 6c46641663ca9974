// The colour graphics adapter's ports, memory and scan-out.
#include "pc/adapters/cga.h"

#include <cstring>
#include <optional>

#include "pc/adapters/crtc6845.h"
#include "pc/adapters/ports.h"
#include "pc/board/text_renderer.h"
#include "rgbi/rgbi_colours.h"

namespace pc {
namespace {

constexpr std::uint8_t kRegisterBits = 0x3F;  // mode control and colour select keep six bits
constexpr int kScanLines = 200;
constexpr int kBankOffset = 0x2000;  // odd scan lines
constexpr int kGraphicsRowBytes = 80;
constexpr int kCellHeight = 8;
constexpr int kTextRows = 25;

// The four colours of the 320-dot mode besides the background: palette 0 green, red, brown;
// palette 1 cyan, magenta, white; the bright bit adds intensity.
std::uint32_t lowResolutionColour(int pixel, std::uint8_t colourSelect) {
  // Pixel 0 is the background: its colour comes straight from the colour select register,
  // whichever palette is chosen.
  if (pixel == 0) return rgbi::kColours[colourSelect & ports::cga_colour::kColourMask];
  const int base = (colourSelect & ports::cga_colour::kPalette1) ? 1 : 0;  // 1: 3, 5, 7; 0: 2, 4, 6
  // Pixel 3 in palette 1 with the bright bit set gives 3 * 2 + 1 + 8 = 15.
  const int colour = pixel * 2 + base + ((colourSelect & ports::cga_colour::kBright) ? 8 : 0);
  return rgbi::kColours[colour];
}

// The card's state at one moment. The registers, the 6845 and the display memory are held by
// value, so a later write to the card cannot change a picture still to be rendered.
class CgaSnapshot : public DisplayAdapter::Snapshot {
 public:
  CgaSnapshot(std::uint8_t modeControl, std::uint8_t colourSelect, const Crtc6845& crtc,
              const std::vector<std::uint8_t>& vram, std::uint64_t frameNumber)
      : modeControl_(modeControl),
        colourSelect_(colourSelect),
        crtc_(crtc),
        vram_(vram),
        frameNumber_(frameNumber) {}
  Frame render() const override;
  std::optional<TextScreen> textScreen() const override;

 private:
  Frame renderGraphics() const;

  std::uint8_t modeControl_;
  std::uint8_t colourSelect_;
  Crtc6845 crtc_;
  std::vector<std::uint8_t> vram_;
  std::uint64_t frameNumber_;  // frames displayed since power-on: the blink phases
};

Frame CgaSnapshot::render() const {
  // An empty text screen is what sends cardFrame to renderGraphics, so textScreen alone decides
  // between the two.
  return cardFrame(textScreen(), [this] { return renderGraphics(); },
                   (modeControl_ & ports::cga_mode::kVideoOn) != 0);
}

std::optional<TextScreen> CgaSnapshot::textScreen() const {
  if (modeControl_ & ports::cga_mode::kGraphics) return std::nullopt;
  TextScreen screen;
  screen.columns = (modeControl_ & ports::cga_mode::kEightyColumns) ? 80 : 40;
  screen.rows = kTextRows;
  screen.cellWidth = 8;
  screen.cellHeight = kCellHeight;
  screen.colours = rgbi::kColours;
  screen.blinkAttribute = (modeControl_ & ports::cga_mode::kBlink) != 0;
  screen.lineGraphics = false;
  // The columns and rows must be set by now: the cell count and the cursor's place are worked out
  // from them. The attribute passes through unchanged, as this card's attributes need no
  // translation.
  readTextScreen(screen, crtc_, vram_, Cga::kMemoryBytes, frameNumber_,
                 [](std::uint8_t attribute) { return attribute; });
  return screen;
}

Frame CgaSnapshot::renderGraphics() const {
  const bool high = (modeControl_ & ports::cga_mode::kHighResolution) != 0;
  Frame frame;
  frame.width = high ? 640 : 320;
  frame.height = kScanLines;
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  std::uint32_t* out = frame.pixels.data();
  // Used for the set dots of the 640-dot mode only; the clear dots there are black.
  const std::uint32_t foreground = rgbi::kColours[colourSelect_ & ports::cga_colour::kColourMask];
  for (int y = 0; y < kScanLines; ++y) {
    const std::size_t row = static_cast<std::size_t>(crtc_.startAddress()) * 2 +
                            (y & 1) * kBankOffset +
                            static_cast<std::size_t>(y >> 1) * kGraphicsRowBytes;
    for (int x = 0; x < frame.width; ++x) {
      // A dot takes one bit at 640 across and two bits at 320, so a row is 80 bytes in both. The
      // remainder wraps a scrolled picture round the 16 KB and keeps the index inside the memory.
      const int perByte = high ? 8 : 4;
      const std::uint8_t byte =
          vram_[(row + static_cast<std::size_t>(x / perByte)) % Cga::kMemoryBytes];
      // The leftmost dot is in the highest bits: x = 1 shifts by 6 at 640 dots and by 4 at 320.
      if (high) {
        *out++ = ((byte >> (7 - (x & 7))) & 1) ? foreground : 0x000000;
      } else {
        *out++ = lowResolutionColour((byte >> (6 - 2 * (x & 3))) & 3, colourSelect_);
      }
    }
  }
  return frame;
}

}  // namespace

Cga::Cga(const EmulatedClock& clock)
    : clock_(clock), crtc_(ports::kCrtcBaseColour), vram_(kMemoryBytes, 0) {}

void Cga::attach(PortBus& bus) {
  bus.claimRange(ports::kCrtcBaseColour, ports::kCrtcBaseColour + ports::kCrtcPortsDecoded - 1,
                 *this);
  bus.claimRange(ports::kModeControlColour, ports::kStatusColour, *this);
}

std::uint8_t Cga::in(std::uint16_t port) {
  if (crtc_.decodes(port)) return crtc_.in(port);
  if (port != ports::kStatusColour) return PortBus::kFloatingBus;  // mode control and colour select
  // The status is worked out from the clock at each read, so a program that polls for retrace sees
  // it change only as emulated time passes.
  const RasterTiming::Beam beam = kTiming.at(clock_.nanos());
  return static_cast<std::uint8_t>((beam.displayEnabled ? 0 : ports::input_status::kDisplayInactive) |
                                   (beam.verticalSync ? ports::input_status::kVerticalRetrace : 0));
}

void Cga::out(std::uint16_t port, std::uint8_t value) {
  if (crtc_.decodes(port)) {
    // Selecting an index alters nothing on the screen, so only a stored register value counts as a
    // touch.
    if (crtc_.out(port, value)) touched();
    return;
  }
  if (port == ports::kModeControlColour) modeControl_ = value & kRegisterBits;
  if (port == ports::kColourSelect) colourSelect_ = value & kRegisterBits;
  touched();
}

std::uint8_t Cga::readMemory(std::uint32_t linear) {
  if (linear < kWindowFirst || linear >= kWindowEnd) return PortBus::kFloatingBus;
  // The window is 32 KB over 16 KB of memory, so B8000h and BC000h reach the same byte.
  return vram_[(linear - kWindowFirst) % kMemoryBytes];
}

void Cga::writeMemory(std::uint32_t linear, std::uint8_t value) {
  if (linear < kWindowFirst || linear >= kWindowEnd) return;
  vram_[(linear - kWindowFirst) % kMemoryBytes] = value;
  touched();
}

void Cga::writeMemoryBlock(std::uint32_t linear, const std::uint8_t* source, std::size_t count) {
  // Below the window this subtraction wraps round to a meaningless offset, so the test that
  // follows must come before any use of it.
  const std::size_t at = (linear - kWindowFirst) % kMemoryBytes;
  // One copy cannot wrap at the end of the memory. Four bytes at BBFFEh start at offset 3FFEh and
  // would end at 4002h, past 4000h, so they take the base class's way.
  if (linear < kWindowFirst || at + count > kMemoryBytes) {
    DisplayAdapter::writeMemoryBlock(linear, source, count);
    return;
  }
  std::memcpy(&vram_[at], source, count);
  touched();
}

// The frame number is whole frame periods since the clock's zero, so captures within one period
// share their blink phases.
std::unique_ptr<DisplayAdapter::Snapshot> Cga::capture() const {
  return std::make_unique<CgaSnapshot>(modeControl_, colourSelect_, crtc_, vram_,
                                       clock_.nanos() / kTiming.framePeriod());
}

}  // namespace pc
