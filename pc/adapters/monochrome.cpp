// The monochrome display adapter's ports and memory, and the scan-out it shares with the
// Hercules card.
#include "pc/adapters/monochrome.h"

#include <array>
#include <cstring>
#include <optional>

#include "pc/adapters/crtc6845.h"
#include "pc/adapters/ports.h"
#include "pc/board/text_renderer.h"

namespace pc {
namespace {

// The window is 32 KB, end exclusive, so the 4 KB of text memory appears in it eight times.
constexpr std::uint32_t kDecodedEnd = segments::physical(segments::kColourText);
constexpr std::uint32_t kNormalGrey = 0xAAAAAA;
constexpr std::uint32_t kIntenseWhite = 0xFFFFFF;
constexpr std::uint32_t kLit = 0xFFFFFF;
constexpr int kGraphicsWidth = 720;
constexpr int kGraphicsHeight = 348;
// One bit a dot: 720 / 8.
constexpr int kGraphicsRowBytes = 90;
constexpr int kGraphicsBanks = 4;
constexpr std::size_t kBankBytes = 0x2000;
constexpr std::size_t kPageBytes = 0x8000;

// The monochrome attribute rules in the terms of a colour text screen: 00h, 08h, 80h and 88h
// show nothing, 70h is reverse video, any other is normal or, with bit 3, intense on black; bit 7
// blinks when blinking is on. (Underlining, a foreground of 1, shows as normal text here.)
constexpr std::uint8_t kNothing = 0x00;
constexpr std::uint8_t kReverse = 0x70;
constexpr std::uint8_t kNormal = 0x07;
constexpr std::uint8_t kIntense = 0x0F;
constexpr std::uint8_t kIntensityBit = 0x08;
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kColourBits = 0x77;

// Bits 3 and 7 are masked off before the comparisons, so 88h tests as 00h and 78h as 70h. With
// blinking on, F0h stays F0h and 81h becomes 87h; with blinking off, bit 7 is dropped and they
// give 70h and 07h.
std::uint8_t asColourAttribute(std::uint8_t attribute, bool blink) {
  const std::uint8_t colours = attribute & kColourBits;
  const std::uint8_t blinking = blink ? (attribute & kBlinkBit) : 0;
  if (colours == kNothing) return kNothing;
  if (colours == kReverse) return static_cast<std::uint8_t>(kReverse | blinking);
  return static_cast<std::uint8_t>(((attribute & kIntensityBit) ? kIntense : kNormal) | blinking);
}

// Only entries 7 and 15 are lit. That is enough because asColourAttribute() yields no colour
// numbers but 0, 7 and 15, bit 7 aside.
std::array<std::uint32_t, 16> monochromeColours() {
  std::array<std::uint32_t, 16> colours{};
  colours[kNormal] = kNormalGrey;
  colours[kIntense] = kIntenseWhite;
  return colours;
}

// Holds the mode control, CRTC and display memory by value, so writes to the card after capture()
// cannot change a frame being rendered.
class MonochromeSnapshot : public DisplayAdapter::Snapshot {
 public:
  MonochromeSnapshot(std::uint8_t modeControl, const Crtc6845& crtc,
                     const std::vector<std::uint8_t>& vram, std::uint64_t frameNumber)
      : modeControl_(modeControl), crtc_(crtc), vram_(vram), frameNumber_(frameNumber) {}
  Frame render() const override;
  std::optional<TextScreen> textScreen() const override;

 private:
  Frame renderGraphics() const;

  std::uint8_t modeControl_;
  Crtc6845 crtc_;
  std::vector<std::uint8_t> vram_;
  std::uint64_t frameNumber_;  // frames displayed since power-on: the blink phases
};

Frame MonochromeSnapshot::render() const {
  return cardFrame(textScreen(), [this] { return renderGraphics(); },
                   (modeControl_ & ports::mono_mode::kVideoOn) != 0);
}

std::optional<TextScreen> MonochromeSnapshot::textScreen() const {
  // An empty result marks graphics mode; render() passes it on to cardFrame() together with the
  // graphics renderer.
  if (modeControl_ & ports::mono_mode::kGraphics) return std::nullopt;
  TextScreen screen;
  screen.columns = 80;
  screen.rows = 25;
  screen.cellWidth = 9;
  screen.cellHeight = 14;
  screen.colours = monochromeColours();
  screen.blinkAttribute = (modeControl_ & ports::mono_mode::kBlink) != 0;
  screen.lineGraphics = true;
  // The size given is the 4 KB of text memory even when vram_ holds the Hercules card's 64 KB. The
  // blink flag must be set before this call, as the lambda copies it to keep or drop bit 7 of each
  // attribute.
  readTextScreen(screen, crtc_, vram_, Monochrome::kTextMemoryBytes, frameNumber_,
                 [blink = screen.blinkAttribute](std::uint8_t attribute) {
                   return asColourAttribute(attribute, blink);
                 });
  return screen;
}

// Hercules graphics: 720 by 348 dots, row y at (y AND 3) * 2000h + (y >> 2) * 90 of the page.
Frame MonochromeSnapshot::renderGraphics() const {
  Frame frame;
  frame.width = kGraphicsWidth;
  frame.height = kGraphicsHeight;
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  // The plain adapter never gets here, since its acceptedModeBits() keeps neither the graphics nor
  // the page bit.
  const std::size_t page = (modeControl_ & ports::mono_mode::kPage1) ? kPageBytes : 0;
  std::uint32_t* out = frame.pixels.data();
  for (int y = 0; y < kGraphicsHeight; ++y) {
    // Row 5 is in bank 1, second row: 2000h + 90. The last row, 347, is in bank 3 at 86 * 90, so a
    // bank's 87 rows take 7830 of its 8192 bytes.
    const std::size_t row = page + static_cast<std::size_t>(y % kGraphicsBanks) * kBankBytes +
                            static_cast<std::size_t>(y / kGraphicsBanks) * kGraphicsRowBytes;
    for (int x = 0; x < kGraphicsWidth; ++x) {
      // Bit 7 is the leftmost dot: x = 9 reads bit 6 of the second byte. The remainder keeps the
      // index inside vram_; with 64 KB even page 1 ends below the limit and nothing wraps.
      const std::uint8_t byte = vram_[(row + static_cast<std::size_t>(x >> 3)) % vram_.size()];
      *out++ = ((byte >> (7 - (x & 7))) & 1) ? kLit : 0x000000;
    }
  }
  return frame;
}

}  // namespace

Monochrome::Monochrome(const EmulatedClock& clock) : Monochrome(clock, kTextMemoryBytes) {}

// The derived card passes its own memory size here; everything else starts the same, with memory
// zeroed and the mode control at 0, video off.
Monochrome::Monochrome(const EmulatedClock& clock, std::size_t memoryBytes)
    : clock_(clock), vram_(memoryBytes, 0), crtc_(ports::kCrtcBaseMono) {}

void Monochrome::attach(PortBus& bus) {
  bus.claimRange(ports::kCrtcBaseMono, ports::kCrtcBaseMono + ports::kCrtcPortsDecoded - 1, *this);
  bus.claim(ports::kModeControlMono, *this);
  bus.claim(ports::kStatusMono, *this);
}

std::uint8_t Monochrome::in(std::uint16_t port) {
  if (crtc_.decodes(port)) return crtc_.in(port);
  // The beam position is worked out from the clock at the moment of the read, so no retrace state
  // is stored. status() is virtual, which lets the Hercules card add its sync bit.
  if (port == ports::kStatusMono) return status(kTiming.at(clock_.nanos()));
  return PortBus::kFloatingBus;  // the mode control port cannot be read
}

void Monochrome::out(std::uint16_t port, std::uint8_t value) {
  if (crtc_.decodes(port)) {
    // Only a CRTC write that out() reports with true counts as a change to the picture.
    if (crtc_.out(port, value)) touched();
    return;
  }
  if (port == ports::kModeControlMono) {
    // The mask is virtual and read at each write, so on the Hercules card the same value can set
    // graphics or not, depending on its configuration switch. Bits the card does not accept are
    // stored as 0.
    modeControl_ = value & acceptedModeBits();
    touched();
  }
}

// Hercules graphics are set and left through the mode control port alone; the BIOS knows only
// the text mode.
bool Monochrome::leavesGraphics(std::uint16_t port, std::uint8_t value) const {
  // Compares the current mode with the value about to be written, so it has to be asked before
  // out() stores that value. A value whose graphics bit the card would refuse counts as leaving
  // graphics too.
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
  // Address bits above the 4 KB are ignored: B1005h lands on offset 5.
  offset = (linear - kWindowFirst) % kTextMemoryBytes;
  return true;
}

std::uint8_t Monochrome::readMemory(std::uint32_t linear) {
  std::size_t at = 0;
  return memoryOffset(linear, at) ? vram_[at] : PortBus::kFloatingBus;
}

void Monochrome::writeMemory(std::uint32_t linear, std::uint8_t value) {
  std::size_t at = 0;
  // A write outside the decoded window is dropped and does not mark the picture as changed.
  if (!memoryOffset(linear, at)) return;
  vram_[at] = value;
  touched();
}

void Monochrome::writeMemoryBlock(std::uint32_t linear, const std::uint8_t* source,
                                  std::size_t count) {
  std::size_t first = 0;
  std::size_t last = 0;
  // Must come before the range check, where count - 1 would wrap round for an empty block.
  if (count == 0) return;
  // A single copy is right only if both ends are decoded and no repeat of the memory lies between
  // them. Four bytes at B0FFEh on the 4 KB card map to FFEh and 001h, so they fail the last test
  // and go to the base class instead.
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
  // The frame number is the count of whole frame periods on the clock, so the blink phase follows
  // emulated time and not how often a snapshot is taken.
  return std::make_unique<MonochromeSnapshot>(modeControl_, crtc_, vram_,
                                              clock_.nanos() / kTiming.framePeriod());
}

}  // namespace pc
