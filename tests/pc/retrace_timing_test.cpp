// Input status 1 on the emulated clock: vertical retrace at 70 Hz in the 200- and 400-line modes,
// 60 Hz in the 480-line modes, lasting two scan lines.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "machine_helpers.h"

namespace {

// Sets each video mode, then polls the status port and notes the emulated time at which the
// retrace bit rises and falls. Polling itself moves the clock on, since a port access costs a
// microsecond, so the loop needs no sleep and does not depend on the host's speed. The last test
// pins down that cost.
struct RetraceCase {
  const char* name;
  std::uint16_t ax;
  std::uint16_t bx;
  double frameMicros;
};

// GoogleTest finds this by argument lookup and shows the case's name in its messages.
void PrintTo(const RetraceCase& c, std::ostream* out) { *out << c.name; }

class RetraceTiming : public ::testing::TestWithParam<RetraceCase> {};

TEST_P(RetraceTiming, FollowsTheEmulatedClock) {
  const RetraceCase c = GetParam();
  pc::Pc machine(pc_test::fast());
  pc_test::video(machine, c.ax, c.bx);
  // Bit 0 of the miscellaneous output register tells whether the status port answers at the colour
  // or the monochrome address.
  const std::uint16_t status = (machine.portIn8(0x3CC) & 1) ? 0x3DA : 0x3BA;
  std::vector<std::uint64_t> starts;
  std::uint64_t longest = 0;
  std::uint64_t began = 0;
  // A retrace already running here has no known start, so it is neither recorded nor measured.
  bool inRetrace = (machine.portIn8(status) & 0x08) != 0;
  bool sawDisplayEnable = false;
  while (starts.size() < 6) {
    const std::uint8_t value = machine.portIn8(status);
    const std::uint64_t now = machine.emulatedMicros();
    if ((value & 0x01) == 0) sawDisplayEnable = true;
    const bool retrace = (value & 0x08) != 0;
    if (retrace && !inRetrace) {
      starts.push_back(now);
      began = now;
    }
    if (!retrace && inRetrace && !starts.empty()) longest = std::max(longest, now - began);
    if (retrace) {
      EXPECT_EQ(value & 0x01, 0x01);  // retrace lies inside the blanking
    }
    inRetrace = retrace;
  }
  EXPECT_TRUE(sawDisplayEnable);
  // Six starts enclose five frames, each about 14286 µs at 70 Hz or 16667 µs at 60 Hz.
  const double period = static_cast<double>(starts.back() - starts.front()) / 5.0;
  EXPECT_NEAR(period, c.frameMicros, 5.0);
  // Two scan lines last roughly 64 µs.
  EXPECT_GE(longest, 40u);
  EXPECT_LE(longest, 400u);
}

INSTANTIATE_TEST_SUITE_P(Modes, RetraceTiming,
                         ::testing::Values(RetraceCase{.name = "text03h", .ax = 0x0003, .bx = 0,
                                                       .frameMicros = 1e6 / 70},
                                           RetraceCase{.name = "mode13h", .ax = 0x0013, .bx = 0,
                                                       .frameMicros = 1e6 / 70},
                                           RetraceCase{.name = "mode12h", .ax = 0x0012, .bx = 0,
                                                       .frameMicros = 1e6 / 60},
                                           RetraceCase{.name = "vesa101h", .ax = 0x4F02,
                                                       .bx = 0x0101, .frameMicros = 1e6 / 60}));

TEST(PortTiming, EachAccessCostsAMicrosecond) {
  pc::Pc machine(pc_test::fast());
  const std::uint64_t before = machine.emulatedMicros();
  for (int i = 0; i < 1000; ++i) machine.portOut8(0x3C8, 0);
  const std::uint64_t spent = machine.emulatedMicros() - before;
  EXPECT_GE(spent, 1000u);
  // The margin is narrow because emulated time is measured, not host time.
  EXPECT_LE(spent, 1010u);
}

}  // namespace
