#pragma once
// The 8253 programmable interval timer (ports 40h to 43h), clocked at 1,193,182 Hz from the
// machine's one emulated clock. Channel 0 drives interrupt request 0: in modes 2 and 3 it raises
// the request once every reload value of input clocks (0 stands for 65,536, the BIOS's setting:
// about 18.2 times a second). Its count can be latched and read back. Channels 1 and 2 (the
// memory refresh and the speaker) keep what is written and count nothing.
#include <cstdint>

#include "pc/board/emulated_clock.h"
#include "pc/board/port_bus.h"

namespace pc {

inline constexpr std::uint16_t kPitChannel0Port = 0x40;
inline constexpr std::uint16_t kPitControlPort = 0x43;

class Pit8253 : public PortDevice {
 public:
  static constexpr std::uint64_t kInputHz = 1'193'182;
  static constexpr std::uint32_t kFullCount = 0x10000;  // a reload value of 0

  explicit Pit8253(const EmulatedClock& clock) : clock_(clock) {}

  void attach(PortBus& bus);
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  // The emulated time, in nanoseconds, at which channel 0 next raises its request.
  std::uint64_t nextRequestNanos() const;
  // How many requests channel 0 raised up to the present emulated time since the last call.
  std::uint64_t takeRequests();

  static std::uint64_t clocksAt(std::uint64_t nanos);  // input clocks passed by `nanos`
  static std::uint64_t nanosAt(std::uint64_t clocks);  // the first nanosecond `clocks` have passed

 private:
  struct Channel {
    std::uint8_t access = 3;  // 1: low byte, 2: high byte, 3: low then high
    std::uint8_t mode = 3;
    std::uint32_t reload = kFullCount;
    bool writeHigh = false;   // the next write is the high byte (access 3)
    std::uint8_t lowWritten = 0;
    bool readHigh = false;
    bool latched = false;
    std::uint16_t latch = 0;
  };
  std::uint16_t countNow(const Channel& channel, std::size_t number) const;
  void loaded(std::size_t number, std::uint32_t value);

  const EmulatedClock& clock_;
  Channel channels_[3];
  std::uint64_t loadedAt_ = 0;     // channel 0: the input clock its count was last loaded at
  std::uint64_t nextRequest_ = kFullCount;  // channel 0: the input clock of its next request
};

}  // namespace pc
