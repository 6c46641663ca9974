/*
 * Logs port traffic in one ordered list while the devices behind it go on answering; the queries
 * search that list afterwards.
 */
#include "port_spy.h"

namespace picture_test {

PortSpy::PortSpy(pc::Pc& machine, std::initializer_list<std::uint16_t> ports) {
  pc::PortBus& bus = machine.ports();
  // What `claim` returns is kept as the device to forward to; null stands for a port without one.
  for (std::uint16_t port : ports) devices_[port] = bus.claim(port, *this);
}

std::uint8_t PortSpy::in(std::uint16_t port) {
  pc::PortDevice* device = devices_.at(port);
  const std::uint8_t value = device ? device->in(port) : pc::PortBus::kFloatingBus;
  accesses.push_back({false, port, value});
  return value;
}

void PortSpy::out(std::uint16_t port, std::uint8_t value) {
  // Logged before forwarding, so accesses the device causes in turn come later in the list.
  accesses.push_back({true, port, value});
  if (pc::PortDevice* device = devices_.at(port)) device->out(port, value);
}

bool PortSpy::touched(std::uint16_t port) const {
  for (const PortAccess& a : accesses) {
    if (a.port == port) return true;
  }
  return false;
}

std::vector<std::uint8_t> PortSpy::writesTo(std::uint16_t dataPort,
                                            std::optional<std::uint16_t> indexPort,
                                            std::uint8_t index) const {
  std::vector<std::uint8_t> values;
  // Empty until the first index write, and so equal to no index: earlier data bytes are left out.
  std::optional<std::uint8_t> held;
  for (const PortAccess& a : accesses) {
    if (!a.write) continue;
    if (indexPort && a.port == *indexPort) held = a.value;
    if (a.port == dataPort && (!indexPort || held == index)) values.push_back(a.value);
  }
  return values;
}

}  // namespace picture_test
