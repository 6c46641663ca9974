/*
 * Counts nothing step by step: channel 0's count and its due requests are worked out from the
 * emulated clock whenever they are asked for. Loading a reload value fixes the start of the count
 * and the next request; `takeRequests` then moves that request on by whole periods. Control words
 * set how the following data bytes are read or written.
 */
#include "pc/board/pit8253.h"

namespace pc {
namespace {

constexpr std::uint64_t kNanosPerSecond = 1'000'000'000;
constexpr std::uint8_t kChannelShift = 6;
constexpr std::uint8_t kAccessShift = 4;
constexpr std::uint8_t kModeShift = 1;
constexpr std::uint8_t kTwoBits = 0x03;
constexpr std::uint8_t kModeBits = 0x07;
constexpr std::uint8_t kLatchCommand = 0;  // access 0: latch the count
constexpr std::uint8_t kAccessLow = 1;
constexpr std::uint8_t kAccessHigh = 2;
constexpr std::uint8_t kSquareWave = 3;
constexpr std::size_t kReadBack = 3;  // a channel number the 8253 does not have

}  // namespace

std::uint64_t Pit8253::clocksAt(std::uint64_t nanos) {
  // Whole seconds and the rest are converted apart, since `nanos * kInputHz` would overflow 64
  // bits after about 4.3 hours.
  return nanos / kNanosPerSecond * kInputHz + nanos % kNanosPerSecond * kInputHz / kNanosPerSecond;
}

std::uint64_t Pit8253::nanosAt(std::uint64_t clocks) {
  const std::uint64_t rest = clocks % kInputHz * kNanosPerSecond;
  // Rounds up, where `clocksAt` rounds down, so that at the returned time the clock has really
  // passed. One clock gives 839 ns; at 838 ns `clocksAt` still says 0 and `takeRequests` would
  // find nothing.
  return clocks / kInputHz * kNanosPerSecond + (rest + kInputHz - 1) / kInputHz;
}

void Pit8253::attach(PortBus& bus) { bus.claimRange(kPitChannel0Port, kPitControlPort, *this); }

std::uint64_t Pit8253::nextRequestNanos() const { return nanosAt(nextRequest_); }

std::uint64_t Pit8253::takeRequests() {
  const std::uint64_t now = clocksAt(clock_.nanos());
  if (now < nextRequest_) return 0;
  const std::uint32_t period = channels_[0].reload;
  // Counts the due request and every whole period after it. With a period of 65,536, a request due
  // at 65,536 and now 200,000, three are due and the next is at 262,144, so a late call causes no
  // drift.
  const std::uint64_t passed = (now - nextRequest_) / period + 1;
  nextRequest_ += passed * period;
  return passed;
}

std::uint16_t Pit8253::countNow(const Channel& channel, std::size_t number) const {
  if (number != 0) return static_cast<std::uint16_t>(channel.reload);
  const std::uint64_t now = clocksAt(clock_.nanos());
  // With a reload of 100, phase 60 gives 40, or 80 in mode 3 (100 - 120 % 100).
  const std::uint64_t phase = (now - loadedAt_) % channel.reload;
  // Mode 3 counts down by two, twice in a period.
  const std::uint64_t count = channel.mode == kSquareWave
                                  ? channel.reload - (2 * phase % channel.reload)
                                  : channel.reload - phase;
  // A full count of 65,536 becomes 0 in 16 bits, as a program would have written it.
  return static_cast<std::uint16_t>(count);
}

void Pit8253::loaded(std::size_t number, std::uint32_t value) {
  Channel& channel = channels_[number];
  // Keeps the reload above zero, which the divisions in `takeRequests` and `countNow` need.
  channel.reload = value == 0 ? kFullCount : value;
  if (number != 0) return;
  loadedAt_ = clocksAt(clock_.nanos());
  // A load restarts the period, so the first request comes one full reload later.
  nextRequest_ = loadedAt_ + channel.reload;
}

std::uint8_t Pit8253::in(std::uint16_t port) {
  const std::size_t number = port - kPitChannel0Port;
  if (number >= kReadBack) return PortBus::kFloatingBus;
  Channel& channel = channels_[number];
  const std::uint16_t count = channel.latched ? channel.latch : countNow(channel, number);
  std::uint8_t value = 0;
  if (channel.access == kAccessLow) {
    value = static_cast<std::uint8_t>(count & 0xFF);
    channel.latched = false;
  } else if (channel.access == kAccessHigh) {
    value = static_cast<std::uint8_t>(count >> 8);
    channel.latched = false;
  } else {
    // The latch is held until the high byte is read, so both halves come from one count.
    // Unlatched, each read computes the count anew.
    value = channel.readHigh ? static_cast<std::uint8_t>(count >> 8)
                             : static_cast<std::uint8_t>(count & 0xFF);
    if (channel.readHigh) channel.latched = false;
    channel.readHigh = !channel.readHigh;
  }
  return value;
}

void Pit8253::out(std::uint16_t port, std::uint8_t value) {
  if (port == kPitControlPort) {
    const std::size_t number = (value >> kChannelShift) & kTwoBits;
    if (number >= kReadBack) return;
    Channel& channel = channels_[number];
    const std::uint8_t access = (value >> kAccessShift) & kTwoBits;
    if (access == kLatchCommand) {
      // A second latch command is ignored until the first count has been read.
      if (!channel.latched) {
        channel.latch = countNow(channel, number);
        channel.latched = true;
        channel.readHigh = false;
      }
      return;
    }
    // 36h selects channel 0, low then high byte, mode 3. The old reload stays in force until a new
    // count is written.
    channel.access = access;
    channel.mode = (value >> kModeShift) & kModeBits;
    channel.writeHigh = false;
    channel.readHigh = false;
    channel.latched = false;
    return;
  }
  const std::size_t number = port - kPitChannel0Port;
  Channel& channel = channels_[number];
  if (channel.access == kAccessLow) {
    loaded(number, value);
  } else if (channel.access == kAccessHigh) {
    loaded(number, static_cast<std::uint32_t>(value) << 8);
  } else if (!channel.writeHigh) {
    // The low byte only waits here: 9Ch then 2Eh loads 2E9Ch (11,932), about 100 requests a
    // second.
    channel.lowWritten = value;
    channel.writeHigh = true;
  } else {
    channel.writeHigh = false;
    loaded(number, channel.lowWritten | (static_cast<std::uint32_t>(value) << 8));
  }
}

}  // namespace pc
