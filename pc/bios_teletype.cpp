#include "pc/bios_teletype.h"

namespace pc {
namespace {

constexpr std::uint16_t kBiosData = 0x0040;
constexpr std::uint16_t kModeByte = 0x49;
constexpr std::uint16_t kColumnsWord = 0x4A;
constexpr std::uint16_t kCursorPage0 = 0x50;  // column, then row
constexpr std::uint16_t kCrtcPortWord = 0x63;
constexpr std::uint16_t kLastRowByte = 0x84;
constexpr std::uint16_t kColourTextSegment = 0xB800;
constexpr std::uint16_t kMonoTextSegment = 0xB000;
constexpr std::uint8_t kMonoTextMode = 0x07;
constexpr std::uint8_t kLastColourTextMode = 0x03;
constexpr std::uint8_t kBlankAttribute = 0x07;
constexpr std::uint8_t kCrtcCursorHigh = 0x0E;
constexpr std::uint8_t kCrtcCursorLow = 0x0F;
constexpr char kBell = 0x07;
constexpr char kBackspace = 0x08;
constexpr char kLineFeed = 0x0A;
constexpr char kCarriageReturn = 0x0D;

}  // namespace

void teletypeWrite(AddressSpace& memory, PortBus& ports, std::string_view text) {
  const std::uint8_t mode = memory.read(kBiosData, kModeByte);
  if (mode > kLastColourTextMode && mode != kMonoTextMode) return;
  const int columns = memory.readWord(kBiosData, kColumnsWord);
  const int lastRow = memory.read(kBiosData, kLastRowByte) != 0 ? memory.read(kBiosData, kLastRowByte) : 24;
  if (columns <= 0) return;
  const std::uint16_t segment = mode == kMonoTextMode ? kMonoTextSegment : kColourTextSegment;
  int col = memory.read(kBiosData, kCursorPage0);
  int row = memory.read(kBiosData, kCursorPage0 + 1);
  const auto cellOffset = [columns](int r, int c) { return static_cast<std::uint16_t>((r * columns + c) * 2); };

  const auto newLine = [&] {
    if (row < lastRow) {
      ++row;
      return;
    }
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
        if (col > 0) --col;
        break;
      case kCarriageReturn: col = 0; break;
      case kLineFeed: newLine(); break;
      default:
        // The character takes the attribute already in its cell, as the teletype service does.
        memory.write(segment, cellOffset(row, col), static_cast<std::uint8_t>(ch));
        if (++col >= columns) {
          col = 0;
          newLine();
        }
    }
  }
  memory.write(kBiosData, kCursorPage0, static_cast<std::uint8_t>(col));
  memory.write(kBiosData, kCursorPage0 + 1, static_cast<std::uint8_t>(row));
  const std::uint16_t crtc = memory.readWord(kBiosData, kCrtcPortWord);
  const auto at = static_cast<std::uint16_t>(row * columns + col);
  ports.out(crtc, kCrtcCursorHigh);
  ports.out(static_cast<std::uint16_t>(crtc + 1), static_cast<std::uint8_t>(at >> 8));
  ports.out(crtc, kCrtcCursorLow);
  ports.out(static_cast<std::uint16_t>(crtc + 1), static_cast<std::uint8_t>(at & 0xFF));
}

}  // namespace pc
