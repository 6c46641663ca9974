/*
 * Maps each of the 65,536 ports to its latest claimant.
 */
#include "pc/board/port_bus.h"

namespace pc {

PortBus::PortBus() : devices_(0x10000, nullptr) {}

PortDevice* PortBus::claim(std::uint16_t port, PortDevice& device) {
  PortDevice* const before = devices_[port];
  devices_[port] = &device;
  return before;
}

void PortBus::claimRange(std::uint16_t first, std::uint16_t last, PortDevice& device) {
  // A 16-bit counter would wrap and never end at FFFFh.
  for (unsigned p = first; p <= last; ++p) devices_[p] = &device;
}

}  // namespace pc
