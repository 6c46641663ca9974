#include "pc/board/port_bus.h"

namespace pc {

PortBus::PortBus() : devices_(0x10000, nullptr) {}

PortDevice* PortBus::claim(std::uint16_t port, PortDevice& device) {
  PortDevice* const before = devices_[port];
  devices_[port] = &device;
  return before;
}

void PortBus::claimRange(std::uint16_t first, std::uint16_t last, PortDevice& device) {
  for (unsigned p = first; p <= last; ++p) devices_[p] = &device;
}

std::uint8_t PortBus::in(std::uint16_t port) {
  PortDevice* device = devices_[port];
  return device ? device->in(port) : kFloatingBus;
}

void PortBus::out(std::uint16_t port, std::uint8_t value) {
  if (PortDevice* device = devices_[port]) device->out(port, value);
}

}  // namespace pc
