#pragma once
// Stands between the emulated PC's port bus and the devices on chosen ports: records every access
// and passes it on.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "pc/board/port_bus.h"
#include "pc/pc.h"

namespace picture_test {

struct PortAccess {
  bool write;
  std::uint16_t port;
  std::uint8_t value;
};

class PortSpy : public pc::PortDevice {
 public:
  // Lives as long as the machine; ports nobody claims keep floating (FFh) behind the spy.
  PortSpy(pc::Pc& machine, std::initializer_list<std::uint16_t> ports);

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  std::vector<PortAccess> accesses;
  bool touched(std::uint16_t port) const;
  // The bytes written to `dataPort`; with an index port, only those written while it held
  // `index`.
  std::vector<std::uint8_t> writesTo(std::uint16_t dataPort,
                                     std::optional<std::uint16_t> indexPort = std::nullopt,
                                     std::uint8_t index = 0) const;

 private:
  std::map<std::uint16_t, pc::PortDevice*> devices_;
};

}  // namespace picture_test
