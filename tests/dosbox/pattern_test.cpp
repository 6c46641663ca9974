// The harness itself: PATTERN.COM fills every plane or bank of each graphics mode with a known
// pattern in DOSBox, and DUMP.COM must give it back, with the DAC, from every machine type.
#include <gtest/gtest.h>

#include "tests/dosbox/display_dump.h"
#include "tests/dosbox/dosbox_session.h"
#include "tests/dosbox/same_display.h"

namespace dosbox_test {
namespace {

// Must equal the value the assembled program uses, or planes 1 to 3 fail to match.
constexpr std::uint8_t kPlaneSalt = 37;  // pattern.asm's PLANE_SALT

// One row drives both tests: the DOSBox machine and our counterpart get the same argument, and the
// remaining fields say what the dump must contain.
struct PatternCase {
  const char* machine;  // DOSBox's machine type
  pc::MachineKind ours;  // our machine of the same kind
  char mode;            // PATTERN.COM's argument
  // Compared with the mode the dump reports, not with its biosMode field. For the VESA row this is
  // 0x69, the BIOS's internal number for mode 0x101.
  std::uint8_t biosMode;
  Layout layout;
  // Must not exceed regionBytes for the layout, or the check would run into the next region or
  // past the memory. The Hercules row covers half of its 64 KB region.
  std::size_t checkedBytes;  // of each region: what the pattern fills
  bool dac;
};

const PatternCase kCases[] = {
    {.machine = "vgaonly", .ours = pc::MachineKind::Vga, .mode = '1', .biosMode = 0x13, .layout = Layout::Linear, .checkedBytes = 0x10000, .dac = true},
    {.machine = "vgaonly", .ours = pc::MachineKind::Vga, .mode = '2', .biosMode = 0x12, .layout = Layout::Planar, .checkedBytes = 0x10000, .dac = true},
    {.machine = "ega", .ours = pc::MachineKind::Ega, .mode = '3', .biosMode = 0x10, .layout = Layout::Planar, .checkedBytes = 0x10000, .dac = false},
    {.machine = "cga", .ours = pc::MachineKind::Cga, .mode = '4', .biosMode = 0x06, .layout = Layout::Cga, .checkedBytes = 0x4000, .dac = false},
    {.machine = "hercules", .ours = pc::MachineKind::Hercules, .mode = '5', .biosMode = 0x07, .layout = Layout::Mono, .checkedBytes = 0x8000, .dac = false},
    {.machine = "svga_et4000", .ours = pc::MachineKind::Tseng, .mode = '6', .biosMode = 0x2E, .layout = Layout::Banked, .checkedBytes = 0x10000, .dac = true},
    {.machine = "svga_paradise", .ours = pc::MachineKind::Paradise, .mode = '7', .biosMode = 0x5F, .layout = Layout::Banked, .checkedBytes = 0x10000, .dac = true},
    {.machine = "vesa_nolfb", .ours = pc::MachineKind::Vesa, .mode = '8', .biosMode = 0x69, .layout = Layout::Banked, .checkedBytes = 0x10000, .dac = true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PatternCase. Failures then name the machine and mode instead of raw bytes.
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.machine << " mode " << c.mode; }

class PatternInDosbox : public testing::TestWithParam<PatternCase> {};

// Recomputes the pattern for each region and compares it with the dumped memory, so a swapped,
// repeated or shifted plane or bank shows up as wrong bytes.
TEST_P(PatternInDosbox, DumpGivesBackEveryPlaneAndBank) {
  const PatternCase& c = GetParam();
  const DosboxSession session =
      runInDosbox(c.machine, {dosProgram("PATTERN.COM"), dosProgram("DUMP.COM")},
                  {"@echo off", std::string("PATTERN ") + c.mode, "DUMP", "exit"});
  ASSERT_TRUE(session.ended) << session.log;
  // Fatal, because files.at below would throw without the file.
  ASSERT_TRUE(session.files.contains("DUMP.DAT")) << session.log;
  const std::optional<DisplayDump> dump = parseDump(session.files.at("DUMP.DAT"));
  ASSERT_TRUE(dump.has_value());
  EXPECT_EQ(dump->mode, c.biosMode);
  // Fatal too: the loops below take the region size and count from the expected layout, and
  // another layout may have less memory.
  ASSERT_EQ(dump->layout, c.layout);
  if (c.layout == Layout::Banked && c.mode == '8') {
    EXPECT_EQ(dump->vesaMode, 0x101);
  }
  const std::size_t region = regionBytes(c.layout);
  std::size_t wrong = 0;
  std::string first;
  for (std::size_t r = 0; r < regionCount(c.layout); ++r) {
    // The salt makes regions differ: plane 2 adds 74, bank 2 adds 2.
    const std::uint8_t salt = static_cast<std::uint8_t>(c.layout == Layout::Planar ? r * kPlaneSalt : r);
    for (std::size_t o = 0; o < c.checkedBytes; ++o) {
      // Adding the high byte makes neighbouring 256-byte blocks differ. The sum wraps at 256:
      // offset 0x0123 in plane 2 gives 0x23 + 0x01 + 0x4A = 0x6E.
      const auto expected = static_cast<std::uint8_t>(o + (o >> 8) + salt);
      const std::uint8_t got = dump->memory[r * region + o];
      // Counts each wrong byte but describes only the first, to keep the failure message short.
      if (got != expected && wrong++ == 0) {
        first = "region " + std::to_string(r) + " offset " + std::to_string(o) + ": " +
                std::to_string(got) + " for " + std::to_string(expected);
      }
    }
  }
  EXPECT_EQ(wrong, 0u) << first;
  if (c.dac) {
    ASSERT_TRUE(dump->coloursRead);
    // Three different ramps reveal swapped components or a shifted index. Entry 100 must read 36,
    // 27, 44; the mask also wraps the negative 63 - 100 to 27.
    for (int i = 0; i < 256; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * 3;
      EXPECT_EQ(dump->dac[at], i & 0x3F) << i;
      EXPECT_EQ(dump->dac[at + 1], (63 - i) & 0x3F) << i;
      EXPECT_EQ(dump->dac[at + 2], (3 * i) & 0x3F) << i;
    }
  }
}

// The same program on our PC leaves the same display.
TEST_P(PatternInDosbox, OurPcShowsTheSame) {
  const PatternCase& c = GetParam();
  // Kept in a variable so that DOSBox and our PC run the same bytes.
  const DosFile pattern = dosProgram("PATTERN.COM");
  const DosboxSession session =
      runInDosbox(c.machine, {pattern, dosProgram("DUMP.COM")},
                  {"@echo off", std::string("PATTERN ") + c.mode, "DUMP", "exit"});
  ASSERT_TRUE(session.ended) << session.log;
  ASSERT_TRUE(session.files.contains("DUMP.DAT")) << session.log;
  const std::optional<DisplayDump> dump = parseDump(session.files.at("DUMP.DAT"));
  ASSERT_TRUE(dump.has_value());

  viewers_test::RunRequest request;
  request.machine = c.ours;
  request.file = pattern.bytes;
  request.fileName = pattern.name;
  // The same one-character argument the DOSBox batch passes.
  request.arguments = {std::string(1, c.mode)};
  const viewers_test::ViewerRun ours = viewers_test::runViewer(viewers_test::ViewerKind::Code8086, request);
  ASSERT_EQ(ours.fault, "");
  // Compares the mode and the picture, and the DAC where our machine has one.
  expectSameDisplay(*dump, ours, c.ours);
}

INSTANTIATE_TEST_SUITE_P(Modes, PatternInDosbox, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PatternCase>& row) {
                           // GoogleTest needs unique names of letters, digits and underscores. The
                           // mode tells apart rows that share a machine, as in vgaonly_mode1 and
                           // vgaonly_mode2.
                           return std::string(row.param.machine) + "_mode" + row.param.mode;
                         });

}  // namespace
}  // namespace dosbox_test
