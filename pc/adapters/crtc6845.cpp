#include "pc/adapters/crtc6845.h"

namespace pc {
namespace {

constexpr std::uint8_t kIndexBits = 0x1F;
constexpr std::uint8_t kFirstReadable = reg::kCrtcCursorHigh;
constexpr std::uint8_t kFirstReadOnly = reg::kCrtcLightPenHigh;

bool isIndexPort(std::uint16_t port) { return (port & 1) == 0; }

}  // namespace

std::uint8_t Crtc6845::in(std::uint16_t port) const {
  if (isIndexPort(port)) return 0x00;  // the index register cannot be read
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

}  // namespace pc
