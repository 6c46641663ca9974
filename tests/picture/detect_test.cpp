/*
 * Checks the two stages of display adapter detection on emulated cards and on machines whose BIOS
 * answers, memory and port reads are scripted. A test prepares the machine, creates a viewer, runs
 * detection or a single probe, and then compares the result with the recorded events or the values
 * left in the viewer. detectAdapter stores a broad class of card in the viewer's state, while
 * detectSuperVga returns a finer class and leaves that state alone. Scripts must be in place
 * before the call, because successive reads of a port take the listed values in order.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "pc_session.h"
#include "picture/display/detect.h"
#include "picture/records/image_layout.h"
#include "picture/viewer.h"
#include "recording_machine.h"

namespace picture_test {
namespace {

using picture::AdapterKind;

// A machine whose display memory at A000h does not hold what is written.
void withoutEgaMemory(RecordingMachine& machine) {
  // The bounds are linear addresses, segment times 16, so A000h becomes 0xA0000; the end is
  // exclusive. Without this range the RAM test would succeed and detection would answer Ega before
  // the paths under test.
  machine.readOnlyFrom = 0xA0000;
  machine.readOnlyTo = 0xB0000;
}

void currentMode(RecordingMachine& machine, std::uint8_t mode) {
  // The mode is captured by value because the callback runs long after this function has returned.
  machine.video = [mode](RecordingMachine&, machine_services::Regs& r) {
    // Function 0Fh returns the mode in AL and the column count in AH, so mode 7 gives 0x5007, with
    // 0x50 for 80 columns. Other calls keep their registers and so look unanswered.
    if (r.ax == 0x0F00) r.ax = static_cast<std::uint16_t>(0x5000 | mode);
  };
}

TEST(FirstStage, FunctionalityCallMeansVga) {
  RecordingMachine machine;
  machine.video = [](RecordingMachine&, machine_services::Regs& r) {
    // AL equal to 1Bh is how the BIOS says that it supports this call; a BIOS without it does not
    // return that value.
    if (r.ax == 0x1B00) r.ax = 0x001B;
  };
  auto viewer = picture::createViewer();
  viewer->codeSegment = 0x0810;
  picture::detectAdapter(machine, *viewer);
  EXPECT_EQ(viewer->state.adapter, AdapterKind::Vga);
  // This must be an ASSERT, since the lines below index the first event. The script changes
  // nothing but AX, so BX, ES and DI are as the caller set them: the buffer is addressed through
  // the viewer's own code segment.
  ASSERT_EQ(machine.events.size(), 1u);
  EXPECT_EQ(machine.events[0].regs.bx, 0);
  EXPECT_EQ(machine.events[0].regs.es, 0x0810);
  EXPECT_EQ(machine.events[0].regs.di, picture::kFunctionalityBuffer);
  EXPECT_EQ(machine.memoryWrites, 0u);  // no RAM test after a VGA answer
}

// No video script is installed, so the functionality call gets no VGA answer and the default
// writable memory at A000h decides.
TEST(FirstStage, RamAtA000MeansEga) {
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  picture::detectAdapter(machine, *viewer);
  EXPECT_EQ(viewer->state.adapter, AdapterKind::Ega);
  // The 32 bytes written are left as the test wrote them.
  for (std::uint16_t i = 0; i < 16; ++i) {
    // Even words hold FF00h and odd words 00FFh: offset 0 reads FF00h, offset 2 reads 00FFh, and
    // the last word lies at offset 30.
    EXPECT_EQ(machine.peekWord(0xA000, static_cast<std::uint16_t>(2 * i)), i % 2 == 0 ? 0xFF00 : 0x00FF);
  }
  // Offset 32 is the first word past the pattern, so a zero here shows that the test did not run
  // over its 16 words.
  EXPECT_EQ(machine.peekWord(0xA000, 32), 0);
}

TEST(FirstStage, RamTestStopsAtTheFirstDifference) {
  RecordingMachine machine;
  machine.readOnlyFrom = 0xA0006;  // words 0 to 2 hold, word 3 does not
  machine.readOnlyTo = 0xA0008;
  EXPECT_FALSE(picture::probeVideoRam(machine, 0xA000));
  // Words 0 to 2 succeed and word 3 fails, which gives four writes, the refused one included.
  // Writing the whole pattern before comparing would give 16.
  EXPECT_EQ(machine.memoryWrites, 4u);
}

// The first stage's answer on each emulated card, and on scripted machines for the paths past
// the RAM test.
void colourTextMode(RecordingMachine& machine) {
  withoutEgaMemory(machine);
  currentMode(machine, 3);
}

void herculesStatusBit(RecordingMachine& machine) {
  withoutEgaMemory(machine);
  currentMode(machine, 7);
  // Bit 7 is the one that counts. 0x7F has all the other bits set and must not be taken for a
  // Hercules card, so the answer comes with the third value, 0x80.
  machine.portInputs[0x3BA] = {0x00, 0x7F, 0x80};
}

void monochromeWithoutHercules(RecordingMachine& machine) {
  withoutEgaMemory(machine);
  currentMode(machine, 7);
  machine.ticksStep = 1;  // the status bit never shows and a tick boundary passes
}

using Script = void (*)(RecordingMachine&);

struct FirstStageCase {
  const char* name;
  std::variant<pc::MachineKind, Script> machine;  // an emulated card, or a scripted machine
  AdapterKind found;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. It puts the name into failure messages in place of a dump of the bytes.
void PrintTo(const FirstStageCase& c, std::ostream* os) { *os << c.name; }

class FirstStageFinds : public ::testing::TestWithParam<FirstStageCase> {};

TEST_P(FirstStageFinds, TheClassOfCard) {
  const FirstStageCase& c = GetParam();
  // The pointer form of get_if yields null when the case holds a script, which leads to the else
  // branch. With two alternatives, std::get there cannot throw for a case built as below.
  if (const pc::MachineKind* kind = std::get_if<pc::MachineKind>(&c.machine)) {
    LoadedViewer loaded = loadOnPc(*kind, program(tools_test::detailedGreyPicture(16, 16), 1));
    picture::detectAdapter(*loaded.machine, *loaded.viewer);
    EXPECT_EQ(loaded.viewer->state.adapter, c.found);
  } else {
    RecordingMachine machine;
    // The script has to run before detectAdapter, which reads the memory, BIOS and ports it
    // prepares.
    std::get<Script>(c.machine)(machine);
    auto viewer = picture::createViewer();
    picture::detectAdapter(machine, *viewer);
    EXPECT_EQ(viewer->state.adapter, c.found);
  }
}

// The vesa and tseng machines are expected to be plain Vga here, because telling these cards apart
// is left to detectSuperVga. The scripted cases fail the RAM test on purpose: mode 3 then leads to
// Cga, while mode 7 leads to the Hercules status test, which separates Hercules from None.
INSTANTIATE_TEST_SUITE_P(
    Machines, FirstStageFinds,
    ::testing::Values(
        FirstStageCase{.name = "vga", .machine = pc::MachineKind::Vga, .found = AdapterKind::Vga},
        FirstStageCase{.name = "vesa", .machine = pc::MachineKind::Vesa, .found = AdapterKind::Vga},
        FirstStageCase{.name = "tseng",
                       .machine = pc::MachineKind::Tseng,
                       .found = AdapterKind::Vga},
        FirstStageCase{.name = "ega", .machine = pc::MachineKind::Ega, .found = AdapterKind::Ega},
        FirstStageCase{.name = "cga", .machine = pc::MachineKind::Cga, .found = AdapterKind::Cga},
        FirstStageCase{.name = "hercules",
                       .machine = pc::MachineKind::Hercules,
                       .found = AdapterKind::Hercules},
        FirstStageCase{.name = "mda", .machine = pc::MachineKind::Mda, .found = AdapterKind::None},
        FirstStageCase{.name = "ScriptedNotMonochromeMeansCga",
                       .machine = colourTextMode,
                       .found = AdapterKind::Cga},
        FirstStageCase{.name = "ScriptedMonochromeWithHerculesStatusBit",
                       .machine = herculesStatusBit,
                       .found = AdapterKind::Hercules},
        FirstStageCase{.name = "ScriptedMonochromeWithoutHerculesIsNone",
                       .machine = monochromeWithoutHercules,
                       .found = AdapterKind::None}));

TEST(Hercules, PollsUntilATickBoundary) {
  // The same tick for both reads keeps the test going; a changed tick ends it false.
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  // A clock that stands still removes the time limit, so the status bit alone can end the loop. It
  // appears at the fourth read, which is why four status reads are counted below.
  machine.ticksStep = 0;
  machine.portInputs[0x3BA] = {0x00, 0x00, 0x00, 0x80};
  EXPECT_TRUE(picture::probeHercules(machine, *viewer));
  int statusReads = 0;
  for (const Event& e : machine.events) statusReads += e == in8(0x3BA) ? 1 : 0;
  EXPECT_EQ(statusReads, 4);
  // The starting tick is kept in the viewer as two words. These checks must come before the second
  // probe below, which is given the same viewer.
  EXPECT_EQ(viewer->detection.herculesTicksLow, 0x0000);
  EXPECT_EQ(viewer->detection.herculesTicksHigh, 0x000A);

  RecordingMachine other;
  // The clock now moves at every read, so the second tick differs from the first and the probe
  // gives up after one look at the status port.
  other.ticksStep = 1;
  EXPECT_FALSE(picture::probeHercules(other, *viewer));
  EXPECT_EQ(other.events.size(), 3u);  // ticks, status, ticks
}

TEST(Tseng, ProbeSequenceOnAColourTsengChip) {
  RecordingMachine machine;
  // Bit 0 of this register says that the colour ports are in use, so the CRTC and status ports are
  // expected at 3Dx.
  machine.portInputs[0x3CC] = {0x01};
  machine.portInputs[0x3C1] = {0xEE, 0x20, 0x30};  // (the word read's high byte) V, then R
  machine.portInputs[0x3D5] = {0x05, 0x0A};  // and so does CRTC 33h
  auto viewer = picture::createViewer();
  EXPECT_TRUE(picture::probeTseng(machine, *viewer));
  // Reading 3DAh resets the attribute controller so that the next write to 3C0h is an index and
  // the one after it is data. Register 16h is selected as 36h, because bit 20h keeps the screen
  // on. The value read is 0x20, it is written back with bit 10h flipped as 0x30, read again, and
  // then restored. CRTC register 33h gets the same treatment with its low nibble: 0x05 becomes
  // 0x0A and is put back. A delay follows each port access.
  const std::vector<Event> expected{
      in8(0x3CC),  delay(), out8(0x3BF, 0x03), delay(), out8(0x3D8, 0xA0), delay(),
      in8(0x3DA),  delay(), in16(0x3C0),       delay(), out8(0x3C0, 0x36), delay(),
      in8(0x3C1),  delay(), in8(0x3DA),        delay(), out8(0x3C0, 0x36), delay(),
      out8(0x3C0, 0x30), delay(), in8(0x3DA),  delay(), out8(0x3C0, 0x36), delay(),
      in8(0x3C1),  delay(), in8(0x3DA),        delay(), out8(0x3C0, 0x36), delay(),
      out8(0x3C0, 0x20), delay(), out8(0x3D4, 0x33), delay(), in8(0x3D5), delay(),
      out8(0x3D5, 0x0A), delay(), in8(0x3D5),  delay(), out8(0x3D5, 0x05), delay()};
  EXPECT_EQ(describe(machine.events), describe(expected));
  EXPECT_EQ(viewer->detection.tsengModePort, 0x3D0);
  EXPECT_EQ(viewer->detection.tsengStatusPort, 0x3DA);
}

TEST(Tseng, MonochromePortsAndAFixedAttributeBit) {
  RecordingMachine machine;
  machine.portInputs[0x3CC] = {0x00};
  // The register reads 0x04 both before and after the attempt to flip bit 10h, so the bit is fixed
  // and the probe must fail.
  machine.portInputs[0x3C1] = {0xEE, 0x04, 0x04};
  auto viewer = picture::createViewer();
  EXPECT_FALSE(picture::probeTseng(machine, *viewer));
  const std::vector<Event> events = machine.portEvents();
  // Accesses sit at even indexes because a delay follows each one: index 0 is the read of 3CCh, 2
  // the write to 3BFh, 4 the mode port and 6 the status port.
  EXPECT_EQ(events[4], out8(0x3B8, 0xA0));
  EXPECT_EQ(events[6], in8(0x3BA));
  EXPECT_EQ(events.back(), delay());
  EXPECT_EQ(events[events.size() - 2], out8(0x3C0, 0x04));  // restored, then no CRTC test
  EXPECT_EQ(viewer->detection.tsengModePort, 0x3B8);
}

TEST(Tseng, CrtcNibbleThatDoesNotChangeMeansVga) {
  RecordingMachine machine;
  machine.portInputs[0x3CC] = {0x01};
  machine.portInputs[0x3C1] = {0xEE, 0x00, 0x10};
  // The attribute test passes with 0x00 and 0x10, so this register decides. Its low nibble is 5 in
  // both 0x35 and 0x65, and a change in the high nibble must not count.
  machine.portInputs[0x3D5] = {0x35, 0x65};  // only the high nibble differs
  auto viewer = picture::createViewer();
  EXPECT_FALSE(picture::probeTseng(machine, *viewer));
}

// One machine with the answers to all the probes at once, so that a case can satisfy several and
// show which is asked first. The ROM texts are placed in segment C000h at the offsets in their
// names.
struct SuperVgaCase {
  const char* name;
  std::vector<std::uint16_t> vesaModes;  // empty: no VESA BIOS
  std::string romAt7D;
  std::string romAt31;
  std::uint8_t tridentVersion;
  std::uint8_t oakAnswer;
  bool tseng;
  AdapterKind expected;
};

void PrintTo(const SuperVgaCase& c, std::ostream* os) { *os << c.name; }

class SuperVgaStage : public ::testing::TestWithParam<SuperVgaCase> {};

TEST_P(SuperVgaStage, FirstMatchDecides) {
  const SuperVgaCase& c = GetParam();
  RecordingMachine machine;
  // The callback keeps its own copy of the list, independent of the parameter object.
  const std::vector<std::uint16_t> modes = c.vesaModes;
  machine.video = [modes](RecordingMachine& m, machine_services::Regs& r) {
    if (r.ax != 0x4F00 || modes.empty()) return;
    // Words 14 and 16 of the information block are the offset and segment of the mode list, here
    // C000:0100. That lies beyond the ROM texts at 31h and 7Dh, so they do not overwrite each
    // other.
    m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 14), 0x0100);
    m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 16), 0xC000);
    for (std::size_t i = 0; i < modes.size(); ++i) {
      m.pokeWord(0xC000, static_cast<std::uint16_t>(0x100 + 2 * i), modes[i]);
    }
    // 004Fh reports success: AL says that the function exists and AH is zero for no error.
    r.ax = 0x004F;
  };
  machine.poke(0xC000, 0x7D, std::vector<std::uint8_t>(c.romAt7D.begin(), c.romAt7D.end()));
  machine.poke(0xC000, 0x31, std::vector<std::uint8_t>(c.romAt31.begin(), c.romAt31.end()));
  machine.portInputs[0x3C5] = {c.tridentVersion};
  machine.portInputs[0x3DE] = {c.oakAnswer};
  machine.portInputs[0x3CC] = {0x01};
  // The first value is used up by the word read of 3C0h, whose high byte comes from 3C1h. The
  // other two are the register before and after the flip: 0x00 then 0x10 passes, 0x00 twice fails.
  machine.portInputs[0x3C1] = {0xEE, 0x00, static_cast<std::uint8_t>(c.tseng ? 0x10 : 0x00)};
  machine.portInputs[0x3D5] = {0x00, static_cast<std::uint8_t>(c.tseng ? 0x0F : 0x00)};
  auto viewer = picture::createViewer();
  viewer->codeSegment = 0x0810;
  EXPECT_EQ(picture::detectSuperVga(machine, *viewer), c.expected);
  EXPECT_EQ(viewer->state.adapter, AdapterKind::None);  // the caller stores the result
}

// The cases fix the order: VESA first, then the Paradise and Ati ROM texts, then Trident, Oak and
// Tseng. No case shows which ROM text is tried first. VesaWithout101 puts 0x0101 after the 0xFFFF
// that ends the list, where it must not be found. Paradise has a VESA BIOS without that mode and
// so goes on to the ROM. AtiShort lacks the last digit of the text. TridentVersion2StopsHere would
// match Oak and Tseng, yet ends as Vga.
INSTANTIATE_TEST_SUITE_P(
    Probes, SuperVgaStage,
    ::testing::Values(
        SuperVgaCase{.name = "Vesa", .vesaModes = {0x0100, 0x0101, 0xFFFF}, .romAt7D = "VGA=",
                     .romAt31 = "761295520", .tridentVersion = 3, .oakAnswer = 0x5A, .tseng = true,
                     .expected = AdapterKind::Vesa},
        SuperVgaCase{.name = "VesaWithout101", .vesaModes = {0x0100, 0x0103, 0xFFFF, 0x0101},
                     .romAt7D = "", .romAt31 = "", .tridentVersion = 0, .oakAnswer = 0xFF,
                     .tseng = false, .expected = AdapterKind::Vga},
        SuperVgaCase{.name = "Paradise", .vesaModes = {0x0100, 0xFFFF}, .romAt7D = "VGA=",
                     .romAt31 = "", .tridentVersion = 3, .oakAnswer = 0x5A, .tseng = true,
                     .expected = AdapterKind::Paradise},
        SuperVgaCase{.name = "ParadiseLowerCase", .vesaModes = {}, .romAt7D = "vga=", .romAt31 = "",
                     .tridentVersion = 0, .oakAnswer = 0xFF, .tseng = false,
                     .expected = AdapterKind::Vga},
        SuperVgaCase{.name = "Ati", .vesaModes = {}, .romAt7D = "VGA-", .romAt31 = "761295520",
                     .tridentVersion = 3, .oakAnswer = 0x5A, .tseng = true,
                     .expected = AdapterKind::Ati},
        SuperVgaCase{.name = "AtiShort", .vesaModes = {}, .romAt7D = "", .romAt31 = "76129552",
                     .tridentVersion = 0, .oakAnswer = 0xFF, .tseng = false,
                     .expected = AdapterKind::Vga},
        SuperVgaCase{.name = "TridentVersion2StopsHere", .vesaModes = {}, .romAt7D = "",
                     .romAt31 = "", .tridentVersion = 0x02, .oakAnswer = 0x5A, .tseng = true,
                     .expected = AdapterKind::Vga},
        SuperVgaCase{.name = "Trident03", .vesaModes = {}, .romAt7D = "", .romAt31 = "",
                     .tridentVersion = 0x03, .oakAnswer = 0x5A, .tseng = false,
                     .expected = AdapterKind::Trident8900},
        SuperVgaCase{.name = "Trident93", .vesaModes = {}, .romAt7D = "", .romAt31 = "",
                     .tridentVersion = 0x93, .oakAnswer = 0x5A, .tseng = false,
                     .expected = AdapterKind::Trident8900},
        SuperVgaCase{.name = "TridentOther", .vesaModes = {}, .romAt7D = "", .romAt31 = "",
                     .tridentVersion = 0x12, .oakAnswer = 0xFF, .tseng = false,
                     .expected = AdapterKind::Vga},
        SuperVgaCase{.name = "Oak5A", .vesaModes = {}, .romAt7D = "", .romAt31 = "",
                     .tridentVersion = 0x00, .oakAnswer = 0x5A, .tseng = true,
                     .expected = AdapterKind::Oak},
        SuperVgaCase{.name = "Oak7A", .vesaModes = {}, .romAt7D = "", .romAt31 = "",
                     .tridentVersion = 0x00, .oakAnswer = 0x7A, .tseng = false,
                     .expected = AdapterKind::Oak},
        SuperVgaCase{.name = "Tseng", .vesaModes = {}, .romAt7D = "", .romAt31 = "",
                     .tridentVersion = 0x00, .oakAnswer = 0x00, .tseng = true,
                     .expected = AdapterKind::Tseng4000},
        SuperVgaCase{.name = "Nothing", .vesaModes = {}, .romAt7D = "", .romAt31 = "",
                     .tridentVersion = 0x00, .oakAnswer = 0xFF, .tseng = false,
                     .expected = AdapterKind::Vga}));

TEST(SuperVgaStage, TridentVersion2ProbesNoFurther) {
  RecordingMachine machine;
  machine.portInputs[0x3C5] = {0x02};
  auto viewer = picture::createViewer();
  EXPECT_EQ(picture::detectSuperVga(machine, *viewer), AdapterKind::Vga);
  // Selecting the version register and reading it are the last port accesses: neither 3DEh for Oak
  // nor 3CCh for Tseng is touched.
  EXPECT_EQ(describe(machine.portEvents()),
            describe(std::vector<Event>{out8(0x3C4, 0x0B), delay(), in8(0x3C5)}));
}

TEST(SuperVgaStage, ModeListWithoutEndIsGivenUp) {
  RecordingMachine machine;
  machine.video = [](RecordingMachine& m, machine_services::Regs& r) {
    if (r.ax != 0x4F00) return;
    // The list starts at 5000:0000, where each word is zero, which is neither mode 0x0101 nor the
    // end mark 0xFFFF. The probe has to limit its own search, or this test would not finish.
    m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 14), 0x0000);
    m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 16), 0x5000);  // a segment of zeros
    r.ax = 0x004F;
  };
  auto viewer = picture::createViewer();
  EXPECT_FALSE(picture::probeVesa(machine, *viewer));
}

}  // namespace
}  // namespace picture_test
