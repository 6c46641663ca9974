/*
 * Runs complete picture programs on an emulated PC and checks what a user would notice: pixels in
 * display memory, video mode, exit code, printed text and keys left in the queue. A test makes a
 * grey picture, has `program` turn it into an executable with a chosen depth and encoding, and
 * gives that to `runOnPc` with a machine kind, command line arguments and key strokes. The last
 * argument of `runOnPc` is true in the calls here that supply no keys and false in those that do.
 * The parameterized suites compare pixels in three screen layouts; the single tests cover
 * switches, waits and fades.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc_session.h"
#include "picture/switches.h"
#include "tests/support/grey_picture.h"
#include "tests/support/waiting_keys.h"
#include "tools/builder/plate_builder.h"

namespace picture_test {
namespace {

using pc::MachineKind;

struct PlateCase {
  MachineKind kind;
  int width, height;
  bool runLength;
};

// googletest finds this overload by argument-dependent lookup and prints it when a case fails, for
// example the machine name followed by `_434x510_raw`.
void PrintTo(const PlateCase& c, std::ostream* os) {
  *os << pc::machineKindName(c.kind) << "_" << c.width << "x" << c.height << (c.runLength ? "_rle" : "_raw");
}

class PlateOnVesa : public ::testing::TestWithParam<PlateCase> {};

// A plate that is smaller than 640x480 must leave zeros to its right and below it, and a taller
// one must stop at the last screen row. The 434x510 plate loses its last 30 rows; the 282x466
// plate leaves 14 empty rows.
TEST_P(PlateOnVesa, RowsZeroTo479ByteForByte) {
  const PlateCase& c = GetParam();
  const tools::GreyPicture picture = tools_test::detailedGreyPicture(c.width, c.height);
  // The Enter key ends the wait, and its character code 13 becomes the exit code.
  PcRun run = runOnPc(c.kind, program(picture, 8, c.runLength), {}, {{13, 0x1C}}, false);
  EXPECT_EQ(run.returned, 13);
  EXPECT_EQ(run.machine->exitCode(), 13);
  EXPECT_EQ(run.output, "");
  const std::uint8_t* video = run.videoAtWait.data();
  // One row more than the screen shows is needed for the last loop. The assertion ends the test
  // before a short buffer could be read past its end.
  ASSERT_GE(run.videoAtWait.size(), 640u * 481);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Screen and picture have different row lengths: at x 433, y 479 the display byte is 479 *
      // 640 + 433 = 306993 and the picture byte 479 * 434 + 433 = 208319.
      const std::uint8_t want = x < c.width && y < c.height ? picture.pixels[y * c.width + x] : 0;
      ASSERT_EQ(video[y * 640 + x], want) << "row " << y << " column " << x;
    }
  }
  // Row 480 lies just below the visible screen. A 510-row plate that isn't cut off in time would
  // show up here.
  for (int x = 0; x < 640; ++x) ASSERT_EQ(video[480 * 640 + x], 0) << "row 480 was drawn";
}

// Each machine kind gets a plate taller than the screen and one smaller than it; the 640x480 case
// has no margin and no cut at all.
INSTANTIATE_TEST_SUITE_P(Plates, PlateOnVesa,
                         ::testing::Values(PlateCase{.kind = MachineKind::Vesa, .width = 434,
                                                     .height = 510, .runLength = false},
                                           PlateCase{.kind = MachineKind::Vesa, .width = 282,
                                                     .height = 466, .runLength = false},
                                           PlateCase{.kind = MachineKind::VesaGran4k, .width = 434,
                                                     .height = 510, .runLength = false},
                                           PlateCase{.kind = MachineKind::VesaGran4k, .width = 282,
                                                     .height = 466, .runLength = true},
                                           PlateCase{.kind = MachineKind::VesaNoWindowFn,
                                                     .width = 434, .height = 510,
                                                     .runLength = true},
                                           PlateCase{.kind = MachineKind::VesaNoWindowFn,
                                                     .width = 282, .height = 466,
                                                     .runLength = false},
                                           PlateCase{.kind = MachineKind::Vesa, .width = 640,
                                                     .height = 480, .runLength = true}));

struct CropCase {
  MachineKind kind;
  std::vector<std::string> arguments;
  bool runLength;
};

// The leading slash is dropped, but the letter case is kept, so the `/VGA` and `/vga` cases stay
// distinguishable in a failure report.
void PrintTo(const CropCase& c, std::ostream* os) {
  *os << pc::machineKindName(c.kind);
  for (const std::string& argument : c.arguments) {
    *os << "_" << (argument.starts_with('/') ? argument.substr(1) : argument);
  }
  *os << (c.runLength ? "_rle" : "_raw");
}

class PlateInMode13 : public ::testing::TestWithParam<CropCase> {};

// Mode 13h shows 320x200 pixels at one byte each, 64000 bytes in all. The larger picture is
// cropped and not scaled, so screen row 1 starts at display byte 320 and picture byte 434.
TEST_P(PlateInMode13, TopLeft320By200) {
  const CropCase& c = GetParam();
  const tools::GreyPicture picture = tools_test::detailedGreyPicture(434, 510);
  PcRun run = runOnPc(c.kind, program(picture, 8, c.runLength), c.arguments, {}, true);
  EXPECT_EQ(run.returned, 27);  // the closed keyboard gives Escape
  ASSERT_GE(run.videoAtWait.size(), 64000u);
  const std::uint8_t* video = run.videoAtWait.data();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(video[y * 320 + x], picture.pixels[y * 434 + x]) << "row " << y << " column " << x;
    }
  }
  // Mode 3 is colour text: the program has to put it back before it ends.
  EXPECT_EQ(currentVideoMode(*run.machine), 3);
}

// A plain VGA machine gets to this mode without arguments; a VESA machine needs the switch, which
// must work in either letter case.
INSTANTIATE_TEST_SUITE_P(Switches, PlateInMode13,
                         ::testing::Values(CropCase{.kind = MachineKind::Vga, .arguments = {},
                                                    .runLength = false},
                                           CropCase{.kind = MachineKind::Vga, .arguments = {},
                                                    .runLength = true},
                                           CropCase{.kind = MachineKind::Vesa,
                                                    .arguments = {"/VGA"}, .runLength = false},
                                           CropCase{.kind = MachineKind::Vesa,
                                                    .arguments = {"/vga"}, .runLength = true}));

// The tuple holds the bits per pixel and whether the rows are run-length coded.
class PlanarOnPc : public ::testing::TestWithParam<std::tuple<int, bool>> {};

// Mode 12h has 640x480 pixels in four bit planes, 80 bytes a row in each. `/DIS` leaves the
// graphics mode on, so mode, map mask and display memory can be read after the program has ended.
TEST_P(PlanarOnPc, Mode12PlanesAndMapMaskLeftAtAllPlanes) {
  const auto [bits, runLength] = GetParam();
  const tools::GreyPicture picture = tools_test::detailedGreyPicture(700, 500);
  PcRun run = runOnPc(MachineKind::Vesa, program(picture, bits, runLength), {"/DIS"}, {{'q', 0x10}}, false);
  EXPECT_EQ(run.returned, 'q');
  EXPECT_EQ(currentVideoMode(*run.machine), 0x12);
  // Index 2 of the sequencer is the map mask, whose low four bits enable writes to the planes. The
  // index has to be written before the data port is read.
  run.machine->portOut8(0x3C4, 0x02);
  EXPECT_EQ(run.machine->portIn8(0x3C5) & 0x0F, 0x0F);
  const std::uint8_t* video = run.machine->videoMemory();
  // A 700-pixel row takes 88 bytes per plane, rounded up from 87.5. The screen shows the first 80,
  // so the stored planes are 88 bytes apart although only 80 are compared.
  const int planeBytes = (700 + 7) / 8;
  for (int y = 0; y < 480; ++y) {
    const std::vector<std::uint8_t> stored =
        tools_test::packGreyRow(std::span(picture.pixels).subspan(static_cast<std::size_t>(y) * 700, 700), bits);
    for (int x = 0; x < 80; ++x) {
      // The emulated memory keeps the four plane bytes of one address side by side. At 3 bits,
      // byte 5 of plane 2 is expected from stored[2 * 88 + 5], which is stored[181], and plane 3
      // must be zero.
      for (int p = 0; p < 4; ++p) {
        // A 1-bit row goes to all four planes; deeper rows have one plane row per bit.
        const std::uint8_t want = bits == 1 ? stored[x] : (p < bits ? stored[p * planeBytes + x] : 0);
        ASSERT_EQ(video[(y * 80 + x) * 4 + p], want) << "row " << y << " byte " << x << " plane " << p;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, PlanarOnPc,
                         ::testing::Values(std::tuple{4, false}, std::tuple{4, true},
                                           std::tuple{2, false}, std::tuple{3, true},
                                           std::tuple{1, false}, std::tuple{1, true}));

// A refused switch must end with code 2 and a message, in text mode.
TEST(ViewerOnPc, VesaSwitchOnPlainVgaIsRefused) {
  PcRun run = runOnPc(MachineKind::Vga, program(tools_test::detailedGreyPicture(434, 510), 8, false), {"/VSA"}, {}, true);
  EXPECT_EQ(run.returned, 2);
  EXPECT_EQ(run.machine->exitCode(), 2);
  EXPECT_EQ(run.output, "Inappropriate video card.\r\n");
  EXPECT_EQ(currentVideoMode(*run.machine), 3);
}

TEST(ViewerOnPc, VersionAndHelp) {
  const std::vector<std::uint8_t> exe = program(tools_test::detailedGreyPicture(40, 30), 8, false);
  PcRun version = runOnPc(MachineKind::Vesa, exe, {"/VER", "/CGA"}, {}, true);
  EXPECT_EQ(version.returned, 0);
  // Just the first 65 characters are compared, which leaves the rest of the version text free to
  // change.
  EXPECT_EQ(version.output.substr(0, 65), "This is a self executing picture created by ImagoLithoCraft, from");
  PcRun help = runOnPc(MachineKind::Vesa, exe, {"?"}, {}, true);
  EXPECT_EQ(help.returned, 0);
  EXPECT_EQ(help.output.substr(0, 40), "       Command line display overrides:\r\n");
  EXPECT_NE(help.output.find("1.5.\r\n"), std::string::npos);
}

// 65 is the code of 'A'. The plain wait reads the key out of the queue, unlike the timed wait with
// `/KEY`.
TEST(ViewerOnPc, KeyEndsThePlainWaitAndIsTaken) {
  PcRun run = runOnPc(MachineKind::Vesa, program(tools_test::detailedGreyPicture(64, 64), 8, false), {}, {{'A', 0x1E}}, false);
  EXPECT_EQ(run.returned, 65);
  EXPECT_EQ(pc_test::takeWaitingKeys(*run.machine), 0u);
  EXPECT_EQ(run.handlerCalls, 0);
}

// With a wait of zero the program must neither return the key nor take it from the queue.
TEST(ViewerOnPc, NoWaitLeavesTheKey) {
  PcRun run = runOnPc(MachineKind::Vesa, program(tools_test::detailedGreyPicture(64, 64), 8, false), {"/W00"}, {{'A', 0x1E}}, false);
  EXPECT_EQ(run.returned, 0);
  EXPECT_EQ(pc_test::takeWaitingKeys(*run.machine), 1u);
}

// The expected count is 18 ticks for each second, 5 * 18 = 90. A key is waiting from the start,
// and without `/KEY` it must not shorten the wait.
TEST(ViewerOnPc, FiveSecondsAre90Ticks) {
  PcRun run = runOnPc(MachineKind::Vesa, program(tools_test::detailedGreyPicture(64, 64), 8, false), {"/W05"}, {{'A', 0x1E}}, false);
  EXPECT_EQ(run.returned, 0);
  EXPECT_EQ(pc_test::takeWaitingKeys(*run.machine), 1u);  // for the command interpreter
  // Exactly 90 ticks count down. The fast clock may deliver a few more that find the count at 0
  // (before the count is set, after it ran out), however slowly the host runs this thread.
  EXPECT_EQ(run.countingTicks, 90);
  EXPECT_GE(run.machine->ticksDelivered(), 90u);
  EXPECT_EQ(currentVideoMode(*run.machine), 3);
}

// The key supplies the exit code here but still stays in the queue.
TEST(ViewerOnPc, KeySwitchEndsTheTimedWaitAtTheNextTick) {
  PcRun run = runOnPc(MachineKind::Vesa, program(tools_test::detailedGreyPicture(64, 64), 8, false), {"/W05", "/KEY"},
                      {{'A', 0x1E}}, false);
  EXPECT_EQ(run.returned, 65);
  EXPECT_EQ(pc_test::takeWaitingKeys(*run.machine), 1u);
  EXPECT_EQ(run.countingTicks, 1);  // the key was there already: the first tick of the wait ends it
}

TEST(ViewerOnPc, KeepGraphicsAfterFadeLeavesABlackPicture) {
  PcRun run = runOnPc(MachineKind::Vesa, program(tools_test::detailedGreyPicture(434, 510), 8, false), {"/FAD", "/DIS", "/W00"},
                      {}, true);
  EXPECT_EQ(run.returned, 0);
  // The scanned-out frame shows the colours after the palette is applied, so it can be black while
  // display memory still holds the picture.
  const pc::Frame frame = run.machine->scanOut();
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
  for (std::uint32_t pixel : frame.pixels) ASSERT_EQ(pixel, 0u);
  // The picture itself is still in display memory.
  EXPECT_EQ(run.machine->videoMemory()[479 * 640 + 433], tools_test::detailedGreyPicture(434, 510).pixels[479 * 434 + 433]);
}

TEST(ViewerOnPc, FadeInEndsAtThePlainPalette) {
  const tools::GreyPicture picture = tools_test::detailedGreyPicture(434, 510);
  PcRun faded = runOnPc(MachineKind::Vesa, program(picture, 8, false), {"/FAD", "/DIS", "/W00"}, {}, true);
  // The two runs differ only in `/FAD`, so a difference in the palette comes from the fade.
  PcRun plain = runOnPc(MachineKind::Vesa, program(picture, 8, false), {"/DIS", "/W00"}, {}, true);
  // Read the DAC back after the run: black after the fade-out, the ramp without a fade.
  for (pc::Pc* machine : {faded.machine.get(), plain.machine.get()}) {
    // Writing 200 to port 3C7h selects the palette entry to read; the first read of 3C9h then
    // gives its red part. Parts have 6 bits, so grey 200 is stored as 200 >> 2 = 50.
    machine->portOut8(0x3C7, 200);
    const int red = machine->portIn8(0x3C9);
    EXPECT_EQ(red, machine == plain.machine.get() ? 200 >> 2 : 0);
  }
}

}  // namespace
}  // namespace picture_test
