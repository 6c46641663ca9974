// The viewer on the emulated super-VGA machines: which probe finds which chip, when the super-VGA
// stage runs, the bank writes each chip receives, and the plates shown as on the VESA machine.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pc_session.h"
#include "picture/display/detect.h"
#include "picture/display/modes.h"
#include "picture/display/rows.h"
#include "port_spy.h"
#include "tests/support/grey_picture.h"
#include "tools/builder/plate_builder.h"

namespace picture_test {
namespace {

using pc::MachineKind;
using picture::AdapterKind;

// Builds the viewer program at 8 bits from a picture in the source tree. The checks here record a
// failure but do not stop, so a test goes on with whatever file the builder returned.
std::vector<std::uint8_t> plateProgram(const std::string& pgm) {
  std::ifstream in(std::string(SOURCE_DIR) + "/pictures/" + pgm, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  const tools_test::GreyResult picture = tools_test::readGreyPicture(bytes);
  EXPECT_TRUE(picture.ok) << pgm << ": " << picture.error;
  const tools::BuildResult built = tools::buildPictureProgram(picture.picture, {8, false});
  EXPECT_TRUE(built.ok) << built.error;
  return built.file;
}

// One flat grey is enough, since the test that uses it looks at size, depth and the resulting
// mode, not at pixels. The cast makes the product of width and height a size_t product.
std::vector<std::uint8_t> greyProgram(int width, int height, int bits) {
  tools::GreyPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<std::size_t>(width) * height, 0x80);
  const tools::BuildResult built = tools::buildPictureProgram(picture, {bits, false});
  EXPECT_TRUE(built.ok) << built.error;
  return built.file;
}

// Built on first use and kept until the test program ends, so the tests share one copy and the
// build is done once.
const std::vector<std::uint8_t>& plate1() {
  static const std::vector<std::uint8_t> exe = plateProgram("plate1.pgm");
  return exe;
}

const std::vector<std::uint8_t>& plate2() {
  static const std::vector<std::uint8_t> exe = plateProgram("plate2.pgm");
  return exe;
}

// How far the super-VGA stage goes before it decides.
enum class LastProbe { Vesa, RomSignatures, Trident, Oak, Tseng };

struct StageCase {
  MachineKind kind;
  AdapterKind found;
  LastProbe last;
};

TEST(SuperVgaStage, EachMachineIsFoundByItsOwnProbeInTurn) {
  // The enumerators follow the order of the probes. The Trident8800 kind ends the search at the
  // Trident probe with Vga, without trying Oak or Tseng, whereas VesaNo101 falls through to the
  // last probe before Vga is the answer.
  const StageCase cases[] = {
      {MachineKind::Vesa, AdapterKind::Vesa, LastProbe::Vesa},
      {MachineKind::VesaGran4k, AdapterKind::Vesa, LastProbe::Vesa},
      {MachineKind::VesaNoWindowFn, AdapterKind::Vesa, LastProbe::Vesa},
      {MachineKind::VesaNo101, AdapterKind::Vga, LastProbe::Tseng},
      {MachineKind::Vga, AdapterKind::Vga, LastProbe::Tseng},
      {MachineKind::Paradise, AdapterKind::Paradise, LastProbe::RomSignatures},
      {MachineKind::Ati, AdapterKind::Ati, LastProbe::RomSignatures},
      {MachineKind::Trident, AdapterKind::Trident8900, LastProbe::Trident},
      {MachineKind::Trident8800, AdapterKind::Vga, LastProbe::Trident},
      {MachineKind::Oak, AdapterKind::Oak, LastProbe::Oak},
      {MachineKind::Tseng, AdapterKind::Tseng4000, LastProbe::Tseng},
  };
  for (const StageCase& c : cases) {
    SCOPED_TRACE(std::string(pc::machineKindName(c.kind)));
    LoadedViewer loaded = loadOnPc(c.kind, plate1());
    // One port for each of the last three probes: an access shows that the probe ran. The spy is
    // attached before detectAdapter, so an untouched port covers the first stage too.
    PortSpy spy(*loaded.machine, {0x3C4, 0x3DE, 0x3BF});
    picture::detectAdapter(*loaded.machine, *loaded.viewer);
    EXPECT_EQ(loaded.viewer->state.adapter, AdapterKind::Vga);
    EXPECT_EQ(picture::detectSuperVga(*loaded.machine, *loaded.viewer), c.found);
    EXPECT_EQ(spy.touched(0x3C4), c.last >= LastProbe::Trident);
    EXPECT_EQ(spy.touched(0x3DE), c.last >= LastProbe::Oak);
    EXPECT_EQ(spy.touched(0x3BF), c.last >= LastProbe::Tseng);
  }
}

struct SizeCase {
  MachineKind kind;
  int width, height, bits;
  std::uint8_t mode;  // the BIOS mode the picture is shown in
};

TEST(SuperVgaStage, RunsOnlyForDeepPicturesLargerThan320By200) {
  // One column or one row past 320 by 200 is enough to leave mode 13h for the chip's own mode. The
  // 4-bit picture stays in 12h even at 700 by 500, and where no usable chip is found the larger
  // 8-bit picture is still shown in 13h.
  const SizeCase cases[] = {
      {MachineKind::Tseng, 320, 200, 8, 0x13},       {MachineKind::Tseng, 321, 200, 8, 0x2E},
      {MachineKind::Tseng, 320, 201, 8, 0x2E},       {MachineKind::Tseng, 700, 500, 4, 0x12},
      {MachineKind::Oak, 320, 200, 8, 0x13},         {MachineKind::Oak, 321, 200, 8, 0x53},
      {MachineKind::Trident8800, 321, 200, 8, 0x13}, {MachineKind::VesaNo101, 321, 200, 8, 0x13},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::string(pc::machineKindName(c.kind)) + " " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    // /DIS leaves the graphics screen up after the key, so the mode can still be read once the
    // program has ended.
    PcRun run =
        runOnPc(c.kind, greyProgram(c.width, c.height, c.bits), {"/DIS"}, {{13, 0x1C}}, false);
    EXPECT_EQ(run.returned, 13);
    EXPECT_EQ(currentVideoMode(*run.machine), c.mode);
  }
}

struct ScreenCase {
  MachineKind kind;
  std::vector<std::string> switches;
};

TEST(PlatesOnChipsets, ScreenEqualsTheVesaMachines) {
  const ScreenCase cases[] = {
      {MachineKind::Paradise, {}}, {MachineKind::Paradise, {"/PAR"}},
      {MachineKind::Ati, {}},      {MachineKind::Ati, {"/ATI"}},
      {MachineKind::Trident, {}},  {MachineKind::Trident, {"/TRI"}},
      {MachineKind::Tseng, {}},    {MachineKind::Tseng, {"/TNG"}},
      {MachineKind::Oak, {}},      {MachineKind::Oak, {"/OAK"}},
  };
  for (const auto* exe : {&plate1(), &plate2()}) {
    // The VESA run is the reference for the ten chipset runs of the same plate.
    const PcRun vesa = runOnPc(MachineKind::Vesa, *exe, {}, {}, true);
    ASSERT_EQ(vesa.frameAtWait.width, 640);
    ASSERT_EQ(vesa.frameAtWait.height, 480);
    for (const ScreenCase& c : cases) {
      SCOPED_TRACE(std::string(pc::machineKindName(c.kind)) +
                   (c.switches.empty() ? "" : " " + c.switches[0]) +
                   (exe == &plate1() ? " PLATE1" : " PLATE2"));
      const PcRun run = runOnPc(c.kind, *exe, c.switches, {}, true);
      EXPECT_EQ(run.returned, 27);
      ASSERT_EQ(run.frameAtWait.width, 640);
      ASSERT_EQ(run.frameAtWait.height, 480);
      // Comparing inside EXPECT_TRUE keeps a failure from printing two lists of 307200 pixels.
      EXPECT_TRUE(run.frameAtWait.pixels == vesa.frameAtWait.pixels);
      EXPECT_EQ(currentVideoMode(*run.machine), 3);
    }
  }
}

// indexPort is empty for a bank register that is written directly at its own port, as on the
// Tseng.
struct BankWriteCase {
  MachineKind kind;
  std::uint16_t dataPort;
  std::optional<std::uint16_t> indexPort;
  std::uint8_t index;
  std::vector<std::uint8_t> banks0To4;  // what the bank register receives for banks 0 to 4
  std::size_t accessesPerSwitch;        // port accesses of one bank switch, reads included
};

TEST(PlatesOnChipsets, EachBankChangeProgramsTheChipOnce) {
  // A word write counts as two accesses, one per byte port. Trident's switch is two index writes,
  // two reads and two word writes: 2 + 2 + 4 = 8; Oak's single word write is 2.
  const BankWriteCase cases[] = {
      {MachineKind::Paradise, 0x3CF, 0x3CE, 0x09, {0x00, 0x10, 0x20, 0x30, 0x40}, 4},
      {MachineKind::Ati, 0x1CF, 0x1CE, 0xB2, {0x00, 0x02, 0x04, 0x06, 0x08}, 4},
      {MachineKind::Trident, 0x3C5, 0x3C4, 0x0E, {0x02, 0x03, 0x00, 0x01, 0x06}, 8},
      {MachineKind::Tseng, 0x3CD, std::nullopt, 0, {0x00, 0x11, 0x22, 0x33, 0x44}, 3},
      {MachineKind::Oak, 0x3DF, 0x3DE, 0x11, {0x00, 0x11, 0x22, 0x33, 0x44}, 2},
  };
  for (const BankWriteCase& c : cases) {
    SCOPED_TRACE(std::string(pc::machineKindName(c.kind)));
    LoadedViewer loaded = loadOnPc(c.kind, plate1());
    pc::Pc& machine = *loaded.machine;
    picture::Viewer& viewer = *loaded.viewer;
    picture::detectAdapter(machine, viewer);
    viewer.state.adapter = picture::detectSuperVga(machine, viewer);
    ASSERT_TRUE(picture::setDisplayMode(machine, viewer, viewer.state.adapter, 8));
    // The spy starts after the mode set, so what it records comes from drawing alone. Drawing in
    // turn relies on the adapter stored above and on the mode set for it.
    PortSpy spy(machine,
                {0x3C4, 0x3C5, 0x3CE, 0x3CF, 0x3CD, 0x3BF, 0x3D8, 0x3DE, 0x3DF, 0x1CE, 0x1CF});
    picture::drawPicture(machine, viewer);
    // Rows 0 to 479 lie in banks 0 to 4; bank 0 is programmed although the mode set left it.
    EXPECT_EQ(spy.writesTo(c.dataPort, c.indexPort, c.index), c.banks0To4);
    // 640 * 480 = 307200 bytes end in the fifth bank. The total rules out repeats: on the Trident
    // five switches make 40 accesses, and programming the bank again for each row would make far
    // more.
    EXPECT_EQ(spy.accesses.size(), c.banks0To4.size() * c.accessesPerSwitch);
  }
}

}  // namespace
}  // namespace picture_test
