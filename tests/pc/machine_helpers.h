#pragma once
// Small conveniences for driving the emulated PC in tests.
#include <cstdint>
#include <string>

#include "pc/pc.h"

namespace pc_test {

inline pc::Config fast(pc::MachineKind kind = pc::MachineKind::Vesa) {
  return {kind, pc::ClockMode::Fast};
}

inline void setMode(pc::Pc& machine, std::uint8_t mode) {
  machine_services::Regs r;
  r.ax = mode;
  machine.biosVideo(r);
}

inline machine_services::Regs video(pc::Pc& machine, std::uint16_t ax, std::uint16_t bx = 0,
                           std::uint16_t cx = 0, std::uint16_t dx = 0, std::uint16_t es = 0,
                           std::uint16_t di = 0) {
  machine_services::Regs r{ax, bx, cx, dx, es, di};
  machine.biosVideo(r);
  return r;
}

inline std::uint8_t readIndexed(pc::Pc& machine, std::uint16_t port, std::uint8_t index) {
  machine.portOut8(port, index);
  return machine.portIn8(static_cast<std::uint16_t>(port + 1));
}

// The colour of one pixel of a scan-out.
inline std::uint32_t pixel(const pc::Frame& frame, int x, int y) {
  return frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
}

// `value` in `digits` upper-case hexadecimal digits, for the names of test cases.
inline std::string hex(unsigned value, int digits = 2) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (auto at = text.rbegin(); at != text.rend(); ++at, value >>= 4) {
    *at = "0123456789ABCDEF"[value & 0x0F];
  }
  return text;
}

// Whether attribute index 16h keeps a flipped bit 4 (restored afterwards).
inline bool attribute16KeepsBit4(pc::Pc& machine) {
  machine.portIn8(0x3DA);
  machine.portOut8(0x3C0, 0x36);
  const std::uint8_t v = machine.portIn8(0x3C1);
  machine.portIn8(0x3DA);
  machine.portOut8(0x3C0, 0x36);
  machine.portOut8(0x3C0, static_cast<std::uint8_t>(v ^ 0x10));
  machine.portIn8(0x3DA);
  machine.portOut8(0x3C0, 0x36);
  const std::uint8_t r = machine.portIn8(0x3C1);
  machine.portIn8(0x3DA);
  machine.portOut8(0x3C0, 0x36);
  machine.portOut8(0x3C0, v);
  return r != v;
}

// A free place in conventional memory for buffers the BIOS fills.
inline constexpr std::uint16_t kBufferSegment = 0x2000;

}  // namespace pc_test
