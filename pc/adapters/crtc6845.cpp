/*
 * Keeps an index latch in front of a register array, the port's low bit choosing between them. The
 * index stays until it is written again, so repeated data accesses reach the same register. The
 * display start and the cursor's cell are worked out from the registers when asked for.
 */
#include "pc/adapters/crtc6845.h"

namespace pc {
namespace {

constexpr std::uint8_t kIndexBits = 0x1F;
constexpr std::uint8_t kFirstReadable = reg::kCrtcCursorHigh;
constexpr std::uint8_t kFirstReadOnly = reg::kCrtcLightPenHigh;
constexpr std::uint8_t kCursorModeBits = 0x60;  // of the cursor start register: 01 no cursor
constexpr std::uint8_t kNoCursor = 0x20;
constexpr std::uint8_t kLineBits = 0x1F;
constexpr std::uint16_t kAddressBits = 0x3FFF;

bool isIndexPort(std::uint16_t port) { return (port & 1) == 0; }

}  // namespace

std::uint8_t Crtc6845::in(std::uint16_t port) const {
  if (isIndexPort(port)) return 0x00;  // the index register cannot be read
  // The five index bits reach 31 but there are only 18 registers, so the upper bound keeps the
  // array access in range.
  if (index_ < kFirstReadable || index_ >= regs_.size()) return 0x00;
  return regs_[index_];
}

bool Crtc6845::out(std::uint16_t port, std::uint8_t value) {
  if (isIndexPort(port)) {
    index_ = value & kIndexBits;
    return false;
  }
  if (index_ >= kFirstReadOnly) return false;
  regs_[index_] = value;
  return true;
}

std::uint16_t Crtc6845::startAddress() const {
  return static_cast<std::uint16_t>(((regs_[reg::kCrtcStartHigh] & 0x3F) << 8) |
                                    regs_[reg::kCrtcStartLow]);
}

TextCursor Crtc6845::textCursor(int columns, int rows) const {
  const auto address = static_cast<std::uint16_t>(
      ((regs_[reg::kCrtcCursorHigh] << 8) | regs_[reg::kCrtcCursorLow]) & kAddressBits);
  // A cursor before the start wraps to a large cell: start 10h and cursor 0Fh give 3FFFh, beyond
  // 80 by 25 cells, so it is off.
  const auto cell = static_cast<int>((address - startAddress()) & kAddressBits);
  TextCursor cursor;
  cursor.firstLine = regs_[reg::kCrtcCursorStart] & kLineBits;
  cursor.lastLine = regs_[reg::kCrtcCursorEnd] & kLineBits;
  cursor.enabled = (regs_[reg::kCrtcCursorStart] & kCursorModeBits) != kNoCursor && columns > 0 &&
                   cell < columns * rows && cursor.firstLine <= cursor.lastLine;
  if (columns > 0) {
    cursor.row = cell / columns;
    cursor.column = cell % columns;
  }
  return cursor;
}

}  // namespace pc
