/*
 * Writes a string to the text page by changing display memory directly, with the mode, size and
 * cursor taken from the BIOS data area. Position is tracked in local variables while the
 * characters are handled. Only after the last one does it go back to the data area and out to the
 * CRTC, so the two agree when the call ends.
 */
#include "pc/bios_teletype.h"

#include "pc/adapters/ports.h"
#include "pc/adapters/video_bios_numbers.h"
#include "pc/board/bios_data_area.h"

namespace pc {
namespace {

constexpr std::uint8_t kBlankAttribute = 0x07;
constexpr char kBell = 0x07;
constexpr char kBackspace = 0x08;
constexpr char kLineFeed = 0x0A;
constexpr char kCarriageReturn = 0x0D;

}  // namespace

void teletypeWrite(AddressSpace& memory, PortBus& bus, std::string_view text) {
  using namespace bios_data;
  const std::uint8_t mode = memory.read(kSegment, kVideoMode);
  // Modes 0 to 3 and 7 pass; in others nothing is written, not even the cursor.
  if (mode > video_modes::kColourText && mode != video_modes::kMonoText) return;
  const int columns = memory.readWord(kSegment, kColumns);
  // A stored zero is taken as 24, giving a 25-line screen.
  const int lastRow = memory.read(kSegment, kRowsLessOne) != 0 ? memory.read(kSegment, kRowsLessOne) : 24;
  if (columns <= 0) return;
  const std::uint16_t segment =
      mode == video_modes::kMonoText ? segments::kMonoText : segments::kColourText;
  int col = memory.read(kSegment, kCursorPositions);  // page 0: the column, then the row
  int row = memory.read(kSegment, kCursorPositions + 1);
  const auto cellOffset = [columns](int r, int c) { return static_cast<std::uint16_t>((r * columns + c) * 2); };

  const auto newLine = [&] {
    if (row < lastRow) {
      ++row;
      return;
    }
    // Copies from the top down, so each row is read before it is overwritten. The cursor row stays
    // at lastRow.
    for (int r = 0; r < lastRow; ++r) {
      for (int c = 0; c < columns; ++c) {
        memory.writeWord(segment, cellOffset(r, c), memory.readWord(segment, cellOffset(r + 1, c)));
      }
    }
    for (int c = 0; c < columns; ++c) {
      memory.writeWord(segment, cellOffset(lastRow, c), static_cast<std::uint16_t>((kBlankAttribute << 8) | ' '));
    }
  };

  for (const char ch : text) {
    switch (ch) {
      case kBell: break;
      case kBackspace:
        // Only moves the cursor: the character stays, and column 0 does not step back to the
        // previous row.
        if (col > 0) --col;
        break;
      case kCarriageReturn: col = 0; break;
      case kLineFeed: newLine(); break;
      default:
        // The character takes the attribute already in its cell, as the teletype service does.
        memory.write(segment, cellOffset(row, col), static_cast<std::uint8_t>(ch));
        // Wraps at once after the last column, so filling the bottom right cell already scrolls.
        if (++col >= columns) {
          col = 0;
          newLine();
        }
    }
  }
  memory.write(kSegment, kCursorPositions, static_cast<std::uint8_t>(col));
  memory.write(kSegment, kCursorPositions + 1, static_cast<std::uint8_t>(row));
  const std::uint16_t crtc = memory.readWord(kSegment, kCrtcBase);
  // The CRTC takes a cell index, not a byte offset: row 2, column 5 of 80 gives 165.
  const auto at = static_cast<std::uint16_t>(row * columns + col);
  bus.out(crtc, reg::kCrtcCursorHigh);
  bus.out(static_cast<std::uint16_t>(crtc + 1), static_cast<std::uint8_t>(at >> 8));
  bus.out(crtc, reg::kCrtcCursorLow);
  bus.out(static_cast<std::uint16_t>(crtc + 1), static_cast<std::uint8_t>(at & 0xFF));
}

}  // namespace pc
