#pragma once
// What a text-mode adapter sends to the monitor: character cells drawn through the character
// generator's font, in the 16 text colours, with blinking and the cursor. Every adapter's text
// scan-out builds a TextScreen from its registers and memory and calls renderTextScreen.
#include <array>
#include <cstdint>
#include <vector>

#include "pc/board/frame.h"

namespace pc {

struct TextCell {
  std::uint8_t character = 0x20;
  std::uint8_t attribute = 0x07;  // bits 0-3 foreground, 4-6 background, 7 blink or bright background
  bool operator==(const TextCell&) const = default;
};

struct TextCursor {
  bool enabled = false;  // the CRTC shows a cursor at all
  int row = 0;
  int column = 0;
  int firstLine = 14;  // scan lines of the cell it covers, top to bottom
  int lastLine = 15;
  bool operator==(const TextCursor&) const = default;
};

struct TextScreen {
  int columns = 80;
  int rows = 25;
  int cellWidth = 9;   // 8 or 9 pixels
  int cellHeight = 16;  // scan lines: 8, 14 or 16
  std::vector<TextCell> cells;             // rows * columns, row by row
  std::array<std::uint32_t, 16> colours{};  // the 16 attribute colours as 0xRRGGBB
  bool blinkAttribute = true;  // attribute bit 7 blinks the character instead of brightening
  bool lineGraphics = true;    // the ninth column repeats the eighth for C0h to DFh
  // Where the display is in its blink cycles (see the phases below).
  bool charactersShown = true;  // blinking characters visible now
  bool cursorShown = true;      // the cursor visible now
  TextCursor cursor;
  bool operator==(const TextScreen&) const = default;  // the same picture on the monitor
};

// The blink rates of the VGA's text modes, counted in displayed frames: the cursor changes
// every 8 frames, blinking characters every 16.
inline constexpr std::uint64_t kCursorBlinkFrames = 8;
inline constexpr std::uint64_t kCharacterBlinkFrames = 16;
inline bool cursorPhase(std::uint64_t frame) { return (frame / kCursorBlinkFrames) % 2 == 0; }
inline bool characterPhase(std::uint64_t frame) { return (frame / kCharacterBlinkFrames) % 2 == 0; }

// What a cell's attribute shows on this screen now: its two colours, and whether its character
// is drawn (a blinking one is not, in the off half of its cycle).
struct CellLook {
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  bool characterShown = true;
};
CellLook cellLook(const TextScreen& screen, std::uint8_t attribute);

// The screen at columns * cellWidth by rows * cellHeight pixels.
Frame renderTextScreen(const TextScreen& screen);

}  // namespace pc
