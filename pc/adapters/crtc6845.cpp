#include "pc/adapters/crtc6845.h"

namespace pc {
namespace {

constexpr std::uint8_t kIndexBits = 0x1F;
constexpr std::uint8_t kFirstReadable = ports::crtc6845::kCursorHigh;
constexpr std::uint8_t kFirstReadOnly = ports::crtc6845::kLightPenHigh;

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
  return static_cast<std::uint16_t>(((regs_[ports::crtc6845::kStartAddressHigh] & 0x3F) << 8) |
                                    regs_[ports::crtc6845::kStartAddressLow]);
}

}  // namespace pc
