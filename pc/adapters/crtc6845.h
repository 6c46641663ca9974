#pragma once
// The 6845 CRT controller of the colour and monochrome cards: an index register and eighteen
// registers, repeated over the eight ports from its base. Registers 0-15 take writes; only the
// cursor address (14, 15) and the light pen latch (16, 17) can be read back, the rest read 0.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/adapters/ports.h"
#include "pc/board/text_renderer.h"

namespace pc {

class Crtc6845 {
 public:
  explicit Crtc6845(std::uint16_t base) : base_(base) {}

  bool decodes(std::uint16_t port) const {
    return port >= base_ && port < base_ + ports::kCrtcPortsDecoded;
  }
  std::uint8_t in(std::uint16_t port) const;
  // Returns true when a register changed.
  bool out(std::uint16_t port, std::uint8_t value);

  std::uint8_t reg(std::uint8_t index) const { return regs_[index]; }
  // The 14-bit start address of the display, in characters (text) or words (graphics).
  std::uint16_t startAddress() const;
  // The cursor of a text screen of this many cells: where the cursor address falls from the
  // start address on, the scan lines of registers 10 and 11, off when register 10 says so.
  TextCursor textCursor(int columns, int rows) const;

 private:
  static constexpr std::size_t kRegisterCount = 0x12;

  std::uint16_t base_;
  std::uint8_t index_ = 0;
  std::array<std::uint8_t, kRegisterCount> regs_{};
};

// The rest of a text screen whose size and look are set: its cells, two bytes each in the card's
// memory from the start address on (wrapping at `memoryBytes`), each attribute as `shown` makes
// it; the cursor; and the blink phases of frame `frameNumber`.
template <class Attribute>
void readTextScreen(TextScreen& screen, const Crtc6845& crtc, const std::vector<std::uint8_t>& vram,
                    std::size_t memoryBytes, std::uint64_t frameNumber, Attribute shown) {
  screen.charactersShown = characterPhase(frameNumber);
  screen.cursorShown = cursorPhase(frameNumber);
  screen.cursor = crtc.textCursor(screen.columns, screen.rows);
  screen.cells.resize(static_cast<std::size_t>(screen.columns) * static_cast<std::size_t>(screen.rows));
  const std::size_t start = crtc.startAddress();
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    const std::size_t at = ((start + i) * 2) % memoryBytes;
    screen.cells[i] = {vram[at], shown(vram[at + 1])};
  }
}

// What a 6845 card puts on the screen: its text screen when it shows text, else its graphics; all
// black while its mode control register has the video off.
template <class Graphics>
Frame cardFrame(const std::optional<TextScreen>& text, Graphics renderGraphics, bool videoOn) {
  Frame frame = text ? renderTextScreen(*text) : renderGraphics();
  if (!videoOn) std::fill(frame.pixels.begin(), frame.pixels.end(), 0u);
  return frame;
}

}  // namespace pc
