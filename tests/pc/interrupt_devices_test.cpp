// The 8253 timer and the 8259 interrupt controller as a program programs them through their ports.
#include <gtest/gtest.h>

#include "pc/board/emulated_clock.h"
#include "pc/board/pic8259.h"
#include "pc/board/pit8253.h"
#include "pc/board/port_bus.h"

namespace {

constexpr std::uint64_t kBiosTickNanos = 54'925'402;  // 65,536 clocks at 1,193,182 Hz, rounded up

TEST(Pit8253, CountsTheBiosPeriodUntilReprogrammed) {
  pc::EmulatedClock clock(pc::ClockMode::Fast);
  pc::PortBus bus;
  pc::Pit8253 pit(clock);
  pit.attach(bus);
  EXPECT_EQ(pit.nextRequestNanos(), kBiosTickNanos);
  clock.advanceTo(3 * kBiosTickNanos + 5);
  EXPECT_EQ(pit.takeRequests(), 3u);
  EXPECT_EQ(pit.takeRequests(), 0u);

  // Channel 0, low then high byte, mode 2, a reload of 1193: about 1 kHz from now.
  bus.out(0x43, 0x34);
  bus.out(0x40, 0xA9);
  bus.out(0x40, 0x04);
  const std::uint64_t now = clock.nanos();
  EXPECT_NEAR(static_cast<double>(pit.nextRequestNanos() - now), 999'847.0, 1'000.0);
  clock.advanceTo(now + 10'000'000);
  EXPECT_EQ(pit.takeRequests(), 10u);

  // The count, latched, counts down with the clock.
  bus.out(0x43, 0x00);
  const unsigned first = bus.in(0x40) | (bus.in(0x40) << 8);
  clock.advanceTo(clock.nanos() + 100'000);  // about 119 clocks
  bus.out(0x43, 0x00);
  const unsigned later = bus.in(0x40) | (bus.in(0x40) << 8);
  EXPECT_LE(first, 1193u);
  EXPECT_NEAR(static_cast<double>((first + 1193 - later) % 1193), 119.0, 2.0);
}

TEST(Pic8259, MasksPrioritiesEndsOfInterruptAndItsVectors) {
  pc::PortBus bus;
  pc::Pic8259 pic;
  pic.attach(bus);
  bool line = false;
  pic.onLineChange([&line](bool up) { line = up; });

  bus.out(0x21, 0xFF);  // everything masked
  pic.request(pc::kTimerRequest);
  EXPECT_FALSE(line);
  bus.out(0x21, 0xFC);  // the BIOS's mask: timer and keyboard
  EXPECT_TRUE(line);
  EXPECT_EQ(pic.acknowledge(), 0x08);
  EXPECT_FALSE(line);
  pic.request(pc::kKeyboardRequest);
  EXPECT_FALSE(line) << "a lower level waits while the timer is in service";
  bus.out(0x20, 0x0B);  // OCW3: read the in-service register
  EXPECT_EQ(bus.in(0x20), 0x01);
  bus.out(0x20, pc::kPicEndOfInterrupt);
  EXPECT_TRUE(line);
  EXPECT_EQ(pic.acknowledge(), 0x09);
  bus.out(0x20, pc::kPicEndOfInterrupt);
  EXPECT_EQ(bus.in(0x20), 0x00);

  // The initialisation sequence again: edge triggered, single, ICW4; vectors from 70h.
  bus.out(0x20, 0x13);
  bus.out(0x21, 0x70);
  bus.out(0x21, 0x01);
  EXPECT_EQ(bus.in(0x21), 0x00) << "the mask is cleared by ICW1";
  pic.request(pc::kKeyboardRequest);
  EXPECT_EQ(pic.acknowledge(), 0x71);
}

}  // namespace
