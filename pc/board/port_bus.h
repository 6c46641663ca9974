#pragma once
// The I/O port bus: each device claims its ports; a port nobody claims reads FFh (the bus floats)
// and ignores writes.
#include <cstdint>
#include <vector>

namespace pc {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual std::uint8_t in(std::uint16_t port) = 0;
  virtual void out(std::uint16_t port, std::uint8_t value) = 0;
};

class PortBus {
 public:
  PortBus();
  // Returns the device that held the port before (nullptr: none), so that a device may stand in
  // front of another and pass accesses on.
  PortDevice* claim(std::uint16_t port, PortDevice& device);
  void claimRange(std::uint16_t first, std::uint16_t last, PortDevice& device);
  // In the header: the processor's every IN and OUT comes here.
  std::uint8_t in(std::uint16_t port) {
    PortDevice* device = devices_[port];
    return device ? device->in(port) : kFloatingBus;
  }
  void out(std::uint16_t port, std::uint8_t value) {
    if (PortDevice* device = devices_[port]) device->out(port, value);
  }

  static constexpr std::uint8_t kFloatingBus = 0xFF;

 private:
  std::vector<PortDevice*> devices_;
};

}  // namespace pc
