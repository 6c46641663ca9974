// The viewer on the colour, enhanced, Hercules and monochrome machines (and the VGA beside them):
// pictures of 1 to 4 bits in pixels, the depths each card refuses, "/FAD" where it must change
// nothing, no card at all, and the return to text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pc/adapters/hercules.h"
#include "pc/board/display_adapter.h"
#include "pc_session.h"
#include "picture/display/detect.h"
#include "picture/display/modes.h"
#include "picture/display/rows.h"
#include "picture/switches.h"
#include "picture/wait.h"
#include "port_spy.h"
#include "tests/pc/machine_helpers.h"
#include "tests/support/waiting_keys.h"
#include "tools/builder/plate_builder.h"

namespace picture_test {
namespace {

using pc::MachineKind;
using picture::AdapterKind;

// ASCII code 13 and scan code 1Ch. The run returns the ASCII code of the key that ended the wait,
// hence the 13 expected below.
constexpr PcKey kEnter{13, 0x1C};
const std::string kInappropriate = "Inappropriate video card.\r\n";

// The 80 by 25 cells of the text page as the program sees them.
std::vector<std::uint8_t> textPage(pc::Pc& machine, MachineKind kind) {
  // The monochrome cards have their text at B0000h and the colour ones at B8000h. The page is 4000
  // bytes, a character and an attribute for each cell.
  const bool mono = kind == MachineKind::Hercules || kind == MachineKind::Mda;
  std::vector<std::uint8_t> page(80 * 25 * 2);
  for (std::uint16_t i = 0; i < page.size(); ++i)
    page[i] = machine.readByte(mono ? 0xB000 : 0xB800, i);
  return page;
}

// What the screen shows for a pixel value of a picture of `bits` bits, on the card the viewer
// picked: white for a lit 1-bit pixel; the EGA's palette thresholds; the VGA's colour table.
std::uint32_t shownColour(MachineKind kind, int bits, std::uint8_t value) {
  // One-bit pictures need no table: a set pixel is full white whatever the card.
  if (bits == 1) return value ? 0xFFFFFFu : 0u;
  const std::vector<std::uint8_t> palette = tools::greyPalette(bits);
  const std::uint8_t* entry = &palette[value * 3u];
  std::uint32_t rgb = 0;
  for (int i = 0; i < 3; ++i) {
    const std::uint8_t c = entry[i];
    // The EGA has four levels per component, so a grey of 128 falls in the step from 120 to 187
    // and shows as AAh. Otherwise the value is cut to the DAC's six bits and widened again by
    // repeating its top bits below: 80h becomes 20h, then 80h | 02h = 82h.
    const std::uint32_t component =
        kind == MachineKind::Ega ? (c >= 188   ? 0xFFu
                                    : c >= 120 ? 0xAAu
                                    : c >= 52  ? 0x55u
                                               : 0u)
                                 : static_cast<std::uint32_t>(((c >> 2) << 2) | ((c >> 2) >> 4));
    rgb = (rgb << 8) | component;
  }
  return rgb;
}

struct PictureCase {
  MachineKind kind;
  int bits;
  int width, height;
  bool runLength;
  int screenWidth, screenHeight;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << pc::machineKindName(c.kind) << "_" << c.bits << "bit_" << c.width << "x" << c.height
      << (c.runLength ? "_rle" : "");
}

class PictureOnCard : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureOnCard, ShowsEveryPixelAtTheModesResolution) {
  const PictureCase& c = GetParam();
  const tools::GreyPicture picture = tools_test::detailedGreyPicture(c.width, c.height);
  PcRun run = runOnPc(c.kind, program(picture, c.bits, c.runLength), {}, {kEnter}, false);
  EXPECT_EQ(run.returned, 13);
  EXPECT_EQ(run.output, "");
  const pc::Frame& frame = run.frameAtWait;
  ASSERT_EQ(frame.width, c.screenWidth);
  ASSERT_EQ(frame.height, c.screenHeight);
  // Grey levels that reach every colour the depth has show that the thresholds are the card's.
  std::vector<bool> seen(std::size_t{1} << c.bits, false);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      // Screen area beyond the picture must be black, and a picture larger than the screen is cut
      // at the right and bottom edges.
      std::uint32_t want = 0;
      if (x < c.width && y < c.height) {
        // The greys are reduced with the builder's own quantise, which gives the pixel value;
        // shownColour then turns that into what the card displays.
        const std::uint8_t value =
            tools::quantise(picture.pixels[static_cast<std::size_t>(y) * c.width + x], c.bits);
        seen[value] = true;
        want = shownColour(c.kind, c.bits, value);
      }
      // Stops at the first wrong pixel, as a picture shifted by one column could otherwise report
      // many thousands of failures.
      ASSERT_EQ(pc_test::pixel(frame, x, y), want) << "x " << x << " y " << y;
    }
  }
  // Without this, a picture that used few values could pass with wrong thresholds for the others.
  // A 4-bit case must show all 16.
  for (std::size_t v = 0; v < seen.size(); ++v) EXPECT_TRUE(seen[v]) << "value " << v;
  EXPECT_EQ(currentVideoMode(*run.machine), c.kind == MachineKind::Hercules ? 0x07 : 0x03);
}

// Sizes on both sides of the screen's appear, so some cases cut the picture and others leave black
// around it. On the CGA, 700 by 500 shows the top left 640 by 200, while 300 by 150 leaves 340
// columns and 50 rows black. Both the run-length and the plain form are drawn.
INSTANTIATE_TEST_SUITE_P(
    Depths, PictureOnCard,
    ::testing::Values(PictureCase{.kind = MachineKind::Cga, .bits = 1, .width = 700, .height = 500,
                                  .runLength = false, .screenWidth = 640, .screenHeight = 200},
                      PictureCase{.kind = MachineKind::Cga, .bits = 1, .width = 300, .height = 150,
                                  .runLength = true, .screenWidth = 640, .screenHeight = 200},
                      PictureCase{.kind = MachineKind::Hercules, .bits = 1, .width = 800,
                                  .height = 400, .runLength = false, .screenWidth = 720,
                                  .screenHeight = 348},
                      PictureCase{.kind = MachineKind::Hercules, .bits = 1, .width = 333,
                                  .height = 200, .runLength = true, .screenWidth = 720,
                                  .screenHeight = 348},
                      PictureCase{.kind = MachineKind::Ega, .bits = 1, .width = 700, .height = 400,
                                  .runLength = false, .screenWidth = 640, .screenHeight = 350},
                      PictureCase{.kind = MachineKind::Ega, .bits = 2, .width = 700, .height = 400,
                                  .runLength = true, .screenWidth = 640, .screenHeight = 350},
                      PictureCase{.kind = MachineKind::Ega, .bits = 3, .width = 500, .height = 300,
                                  .runLength = false, .screenWidth = 640, .screenHeight = 350},
                      PictureCase{.kind = MachineKind::Ega, .bits = 4, .width = 700, .height = 400,
                                  .runLength = false, .screenWidth = 640, .screenHeight = 350},
                      PictureCase{.kind = MachineKind::Vga, .bits = 1, .width = 700, .height = 500,
                                  .runLength = false, .screenWidth = 640, .screenHeight = 480},
                      PictureCase{.kind = MachineKind::Vga, .bits = 2, .width = 700, .height = 500,
                                  .runLength = false, .screenWidth = 640, .screenHeight = 480},
                      PictureCase{.kind = MachineKind::Vga, .bits = 3, .width = 700, .height = 500,
                                  .runLength = true, .screenWidth = 640, .screenHeight = 480},
                      PictureCase{.kind = MachineKind::Vga, .bits = 4, .width = 600, .height = 400,
                                  .runLength = false, .screenWidth = 640, .screenHeight = 480}));

struct RefusedCase {
  MachineKind kind;
  std::vector<std::string> switches;
  int bits;
  int width, height;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << pc::machineKindName(c.kind) << "_"
      << (c.switches.empty() ? "detected" : c.switches[0].substr(1)) << "_" << c.bits << "bit";
}

class RefusedDepth : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedDepth, EndsWithInappropriateVideoCardAndTheTextUntouched) {
  const RefusedCase& c = GetParam();
  PcRun run =
      runOnPc(c.kind, program(tools_test::detailedGreyPicture(c.width, c.height), c.bits), c.switches, {kEnter}, false);
  // 2 is both the viewer's result and the DOS exit code for a card that cannot show the depth.
  EXPECT_EQ(run.returned, 2);
  EXPECT_EQ(run.machine->exitCode(), 2);
  EXPECT_EQ(run.output, kInappropriate);
  // The EGA's RAM test leaves its 32 bytes at A0000h, off the text page; the page holds only
  // what DOS printed on it.
  pc::Pc untouched(pc_test::fast(c.kind));
  // The fresh machine prints the same message through DOS, so a cell that the viewer had changed
  // would make the two pages differ.
  untouched.setOutput([](std::string_view) {});
  untouched.dosPrint(kInappropriate);
  EXPECT_EQ(textPage(*run.machine, c.kind), textPage(untouched, c.kind));
  EXPECT_EQ(currentVideoMode(*run.machine), c.kind == MachineKind::Hercules ? 0x07 : 0x03);
  // The Enter key is still in the buffer: the run ended without reaching the wait.
  EXPECT_EQ(pc_test::takeWaitingKeys(*run.machine), 1u);
}

// In these cases the CGA and the Hercules are refused anything above 1 bit, and the EGA 8 bits. A
// switch outranks detection, so a VGA told /CGA refuses 8 bits and a VESA machine told /EGA
// refuses them too. A small size does not lift the limit: 320 by 200 at 8 bits is refused on the
// EGA as well.
INSTANTIATE_TEST_SUITE_P(Cards, RefusedDepth,
                         ::testing::Values(RefusedCase{.kind = MachineKind::Cga,
                                                       .switches = {"/CGA"}, .bits = 2, .width = 64,
                                                       .height = 64},
                                           RefusedCase{.kind = MachineKind::Cga, .switches = {},
                                                       .bits = 4, .width = 64, .height = 64},
                                           RefusedCase{.kind = MachineKind::Vga,
                                                       .switches = {"/CGA"}, .bits = 8, .width = 64,
                                                       .height = 64},
                                           RefusedCase{.kind = MachineKind::Hercules,
                                                       .switches = {"/HER"}, .bits = 4, .width = 64,
                                                       .height = 64},
                                           RefusedCase{.kind = MachineKind::Hercules,
                                                       .switches = {}, .bits = 2, .width = 64,
                                                       .height = 64},
                                           RefusedCase{.kind = MachineKind::Vga,
                                                       .switches = {"/HER"}, .bits = 3, .width = 64,
                                                       .height = 64},
                                           RefusedCase{.kind = MachineKind::Ega,
                                                       .switches = {"/EGA"}, .bits = 8, .width = 64,
                                                       .height = 64},
                                           RefusedCase{.kind = MachineKind::Ega, .switches = {},
                                                       .bits = 8, .width = 320, .height = 200},
                                           RefusedCase{.kind = MachineKind::Vesa,
                                                       .switches = {"/EGA"}, .bits = 8,
                                                       .width = 434, .height = 510}));

// A run with a spy on some ports from the first instruction on; the key ends the wait.
struct SpiedRun {
  // The machine outlives runSpied so that its screen and clock can still be read; accesses is a
  // copy, because the spy ends with the function.
  std::unique_ptr<pc::Pc> machine;
  std::vector<PortAccess> accesses;
  int returned;
};

SpiedRun runSpied(MachineKind kind, std::span<const std::uint8_t> exe,
                  const std::vector<std::string>& switches,
                  std::initializer_list<std::uint16_t> ports) {
  SpiedRun run;
  run.machine = std::make_unique<pc::Pc>(pc_test::fast(kind));
  EXPECT_TRUE(run.machine->load(exe, switches).ok);
  run.machine->setOutput([](std::string_view) {});
  // The spy is attached after loading and before the viewer starts, so it sees the viewer's own
  // accesses. The key is queued ahead of the run, as the test cannot press one while runViewer is
  // working.
  PortSpy spy(*run.machine, ports);
  run.machine->pushKey(kEnter.code, kEnter.scan);
  auto viewer = picture::createViewer();
  run.returned = picture::runViewer(*run.machine, *viewer);
  run.accesses = spy.accesses;
  return run;
}

TEST(FadeSwitch, ChangesNothingOnCgaEgaAndHercules) {
  const struct {
    MachineKind kind;
    int bits;
  } cases[] = {{.kind = MachineKind::Cga, .bits = 1},
               {.kind = MachineKind::Hercules, .bits = 1},
               {.kind = MachineKind::Ega, .bits = 1},
               {.kind = MachineKind::Ega, .bits = 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(pc::machineKindName(c.kind)) + " " + std::to_string(c.bits));
    const std::vector<std::uint8_t> exe = program(tools_test::detailedGreyPicture(500, 300), c.bits);
    // The four ports are the DAC's. Both runs get /DIS so that the picture is still on the screen
    // to be compared afterwards; they differ in /FAD alone.
    SpiedRun faded = runSpied(c.kind, exe, {"/FAD", "/DIS"}, {0x3C6, 0x3C7, 0x3C8, 0x3C9});
    SpiedRun plain = runSpied(c.kind, exe, {"/DIS"}, {0x3C6, 0x3C7, 0x3C8, 0x3C9});
    EXPECT_EQ(faded.returned, 13);
    EXPECT_EQ(plain.returned, 13);
    // An empty list shows that the switch does not lead to a colour table load on a card without a
    // DAC.
    EXPECT_TRUE(faded.accesses.empty());
    EXPECT_EQ(faded.machine->scanOut().pixels, plain.machine->scanOut().pixels);
    // One load of the colour table alone takes longer than the difference the switch makes.
    EXPECT_NEAR(static_cast<double>(faded.machine->emulatedMicros()),
                static_cast<double>(plain.machine->emulatedMicros()), 20.0);
  }
}

TEST(NoCard, MonochromeAdapterEndsWithTheHelpTextAndTheScreenUntouched) {
  for (int bits : {1, 8}) {
    PcRun run =
        runOnPc(MachineKind::Mda, program(tools_test::detailedGreyPicture(434, 510), bits), {}, {kEnter}, false);
    EXPECT_EQ(run.returned, 1);
    EXPECT_EQ(run.machine->exitCode(), 1);
    std::string expected =
        std::string(picture::kNoAdapterMessage) + std::string(picture::kHelpText);
    std::erase(expected, '$');  // the ends of the two DOS strings
    EXPECT_EQ(run.output, expected);
    // The screen holds only what DOS printed on it.
    pc::Pc untouched(pc_test::fast(MachineKind::Mda));
    untouched.setOutput([](std::string_view) {});
    untouched.dosPrint(expected);
    // The whole video memory is compared and not just the visible page, so a probe that left bytes
    // behind would be found.
    const std::size_t bytes = run.machine->adapter().memorySize();
    EXPECT_TRUE(std::equal(run.machine->videoMemory(), run.machine->videoMemory() + bytes,
                           untouched.videoMemory()));
    EXPECT_EQ(pc_test::takeWaitingKeys(*run.machine), 1u);
  }
}

TEST(ReturnToText, HerculesFillsSixteenKilobytesReloadsTheTextCrtcAndSetsMode7) {
  LoadedViewer loaded = loadOnPc(MachineKind::Hercules, program(tools_test::detailedGreyPicture(720, 348), 1));
  pc::Pc& machine = *loaded.machine;
  picture::Viewer& viewer = *loaded.viewer;
  picture::detectAdapter(machine, viewer);
  ASSERT_EQ(viewer.state.adapter, AdapterKind::Hercules);
  // Detection, mode set and drawing have to come in this order, because returnToText undoes what
  // they leave: the picture in memory and the graphics values in the CRTC.
  ASSERT_TRUE(picture::setDisplayMode(machine, viewer, viewer.state.adapter, 1));
  picture::drawPicture(machine, viewer);
  // Attached only now, so that the writes of the mode set and the drawing do not mix with those of
  // the return.
  PortSpy spy(machine, {0x3B4, 0x3B5, 0x3B8, 0x3BF});
  picture::returnToText(machine, viewer);
  EXPECT_EQ(spy.writesTo(0x3BF), std::vector<std::uint8_t>{0x00});
  // 20h has the video bit, bit 3, off and 28h has it on: the screen is blanked first and switched
  // on again by the second write.
  EXPECT_EQ(spy.writesTo(0x3B8), (std::vector<std::uint8_t>{0x20, 0x28}));
  // One write for each register: the comparison with a single value fails if a register is skipped
  // or loaded twice.
  for (std::uint8_t i = 0; i < picture::kHerculesCrtcRegisters; ++i) {
    EXPECT_EQ(spy.writesTo(0x3B5, 0x3B4, i),
              std::vector<std::uint8_t>{picture::kHerculesTextCrtc[i]});
  }
  // 0720h is a blank with attribute 07h, the character in the low byte. 4000h bytes hold 8192
  // cells, more than the 2000 the screen shows.
  for (std::uint16_t offset = 0; offset < 0x4000; offset = static_cast<std::uint16_t>(offset + 2)) {
    ASSERT_EQ(machine.readWord(0xB000, offset), 0x0720) << offset;
  }
  EXPECT_EQ(machine.readWord(0xB000, 0x4000), 0x0000);  // the picture's clearing, beyond the fill
  EXPECT_EQ(currentVideoMode(machine), 0x07);
  // The cast to a reference throws if the adapter is not the Hercules one, so a wrong card cannot
  // pass unnoticed.
  const auto& card = dynamic_cast<const pc::Hercules&>(machine.adapter());
  EXPECT_EQ(card.configuration(), 0x00);
  // The register holds 29h and not the 28h last written through the spied port, which shows that
  // the BIOS mode set came after it.
  EXPECT_EQ(card.modeControl(), 0x29);  // text, video on, blink: the BIOS mode set
  const pc::Frame frame = machine.scanOut();
  // 25 rows of 14 lines make 350, against 348 in graphics, so the height alone tells text from
  // picture here.
  EXPECT_EQ(frame.width, 720);
  EXPECT_EQ(frame.height, 350);
}

struct KeepCase {
  MachineKind kind;
  int bits;
  std::vector<std::string> switches;
  std::uint8_t mode;  // the BIOS mode after the run
  int width, height;  // of the screen after the run
};

void PrintTo(const KeepCase& c, std::ostream* os) {
  *os << pc::machineKindName(c.kind) << "_" << c.bits << "bit"
      << (c.switches.empty() ? "" : "_kept");
}

class AfterTheRun : public ::testing::TestWithParam<KeepCase> {};

TEST_P(AfterTheRun, TextModeOrTheKeptGraphicsScreen) {
  const KeepCase& c = GetParam();
  PcRun run = runOnPc(c.kind, program(tools_test::detailedGreyPicture(200, 100), c.bits), c.switches, {kEnter}, false);
  EXPECT_EQ(run.returned, 13);
  EXPECT_EQ(currentVideoMode(*run.machine), c.mode);
  const pc::Frame frame = run.machine->scanOut();
  EXPECT_EQ(frame.width, c.width);
  EXPECT_EQ(frame.height, c.height);
  // /DIS is the switch in these cases, so the screen after the run must be the one seen at the
  // wait, pixel for pixel.
  if (!c.switches.empty()) {
    EXPECT_EQ(frame.pixels, run.frameAtWait.pixels);
  }
}

// The mode number and the size are both needed. CGA and EGA have the same size in text and
// graphics, so the mode tells them apart; the Hercules keeps 07h in both, as the BIOS has no
// number for its graphics mode, and there 350 or 348 lines decide.
INSTANTIATE_TEST_SUITE_P(
    Cards, AfterTheRun,
    ::testing::Values(KeepCase{.kind = MachineKind::Cga, .bits = 1, .switches = {}, .mode = 0x03,
                               .width = 640, .height = 200},
                      KeepCase{.kind = MachineKind::Cga, .bits = 1, .switches = {"/DIS"},
                               .mode = 0x06, .width = 640, .height = 200},
                      KeepCase{.kind = MachineKind::Ega, .bits = 4, .switches = {}, .mode = 0x03,
                               .width = 640, .height = 350},
                      KeepCase{.kind = MachineKind::Ega, .bits = 4, .switches = {"/DIS"},
                               .mode = 0x10, .width = 640, .height = 350},
                      KeepCase{.kind = MachineKind::Hercules, .bits = 1, .switches = {},
                               .mode = 0x07, .width = 720, .height = 350},
                      KeepCase{.kind = MachineKind::Hercules, .bits = 1, .switches = {"/DIS"},
                               .mode = 0x07, .width = 720, .height = 348},
                      KeepCase{.kind = MachineKind::Vga, .bits = 1, .switches = {}, .mode = 0x03,
                               .width = 720, .height = 400},
                      KeepCase{.kind = MachineKind::Vga, .bits = 2, .switches = {"/DIS"},
                               .mode = 0x12, .width = 640, .height = 480}));

TEST(NoWait, TheMomentOfTheWaitStillSeesThePicture) {
  for (MachineKind kind : {MachineKind::Cga, MachineKind::Ega, MachineKind::Hercules}) {
    const std::vector<std::uint8_t> exe = program(tools_test::detailedGreyPicture(300, 150), 1);
    PcRun waited = runOnPc(kind, exe, {}, {kEnter}, false);
    // With /W00 no key is queued and none is needed, so the result is 0. The frame must still be
    // caught after drawing and before the return to text, which comparing it with the waited run
    // shows.
    PcRun unwaited = runOnPc(kind, exe, {"/W00"}, {}, true);
    EXPECT_EQ(unwaited.returned, 0);
    EXPECT_EQ(unwaited.frameAtWait.height, waited.frameAtWait.height) << pc::machineKindName(kind);
    EXPECT_EQ(unwaited.frameAtWait.pixels, waited.frameAtWait.pixels) << pc::machineKindName(kind);
  }
}

// A large 8-bit picture on a Hercules machine: the super-VGA stage answers Vga, and the colour
// table load polls 3DAh, where nothing answers on this machine.
TEST(NoColourStatusPort, LargeDeepPictureOnHerculesStillEnds) {
  // A poll without a limit would keep this run from returning at all, so reaching the checks is
  // itself part of the test. Enter then ends the wait, and the machine goes back to its own text
  // mode 07h.
  PcRun run =
      runOnPc(MachineKind::Hercules, program(tools_test::detailedGreyPicture(434, 510), 8), {}, {kEnter}, false);
  EXPECT_EQ(run.returned, 13);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(currentVideoMode(*run.machine), 0x07);
}

}  // namespace
}  // namespace picture_test
