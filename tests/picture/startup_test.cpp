/*
 * Runs the whole viewer on the scripted machine, from the command tail and the loaded picture to
 * the DOS exit, and judges it by its exit code, printed text, recorded events and memory. A test
 * installs the BIOS answers, loads the picture with its tail, queues a key where the viewer may
 * wait for one, and then calls runViewer. Every run gets a new machine and viewer, so no events or
 * keys carry over between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_bios.h"
#include "picture/records/image_layout.h"
#include "picture/switches.h"
#include "picture/viewer.h"
#include "recording_machine.h"
#include "test_picture.h"

namespace picture_test {
namespace {

// Drops the last character without looking at it, so the argument has to end in its dollar sign;
// the expected output is compared without that sign.
std::string text(std::string_view dollarEnded) {
  return std::string(dollarEnded.substr(0, dollarEnded.size() - 1));
}

struct StartCase {
  const char* name;
  const char* tail;
  std::int16_t bits, width, height;
  void (*bios)(RecordingMachine&);
  int exitCode;
  std::string output;
  std::uint16_t modeSet;  // the AX of the graphics mode set, 0 for none
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// One-bit rows are rounded up to whole bytes, so 640 pixels give 80; the other depths take the
// width itself. The 64 bytes of rows are far fewer than most of these pictures need, so a test
// that checks pixels has to supply its own rows, as StoredDataOffsetIsReplaced does.
TestPicture pictureOf(std::int16_t bits, std::int16_t width, std::int16_t height) {
  TestPicture p;
  p.bitsPerPixel = bits;
  p.width = width;
  p.height = height;
  p.bytesPerRow = static_cast<std::int16_t>(bits == 1 ? (width + 7) / 8 : width);
  p.rows.assign(64, 0x21);
  return p;
}

// The conditional applies to the whole && chain. 0x0013 and 0x005F have AH 0 and are no text mode,
// so they give true; 0x0003 falls through to the comparison with 0x4F02 and gives false, while
// 0x4F02 itself, with AH 4Fh, gives true there.
bool isGraphicsModeSet(const Event& e) {
  if (e.kind != Event::Kind::Video) return false;
  return (e.regs.ax >> 8) == 0 && e.regs.ax != 0x0003 && e.regs.ax != 0x0007 ? true
         : e.regs.ax == 0x4F02;
}

class StartUp : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUp, ExitCodeOutputAndMode) {
  const StartCase& c = GetParam();
  RecordingMachine machine;
  c.bios(machine);
  loadInto(machine, pictureOf(c.bits, c.width, c.height), c.tail);
  // The character code 13 comes back as the exit code when the viewer waits for a key. A case that
  // expects 0, 1 or 2 therefore also shows that the run ended without taking its code from this
  // key.
  machine.keys.push_back({true, 13, 0x1C});
  auto viewer = picture::createViewer();
  EXPECT_EQ(picture::runViewer(machine, *viewer), c.exitCode);
  ASSERT_TRUE(machine.exitCode.has_value());
  EXPECT_EQ(*machine.exitCode, c.exitCode);
  EXPECT_EQ(machine.output, c.output);
  std::uint16_t modeSet = 0;
  for (const Event& e : machine.events) {
    if (isGraphicsModeSet(e)) {
      // modeSet is still 0 at the first graphics mode set, so a second one fails here.
      EXPECT_EQ(modeSet, 0) << "a second mode set";
      modeSet = e.regs.ax;
    }
  }
  EXPECT_EQ(modeSet, c.modeSet);
  EXPECT_EQ(machine.events.back().kind, Event::Kind::Exit);
}

const std::string kVersion = text(picture::kVersionNotice);
const std::string kHelp = text(picture::kHelpText);
const std::string kUnsuitable = "Inappropriate video card.\r\n";

// The sizes straddle 320 by 200: with the VESA BIOS that size stays in 0x0013, and one more row
// selects 0x4F02. Without VESA, 321 pixels still get 0x0013, and 4 bits get 0x0012 even at 1000 by
// 600. With the CGA BIOS an 8-bit picture of 640 by 480 gets 0x0013, but one of 320 by 200 is
// refused with exit code 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUp,
    ::testing::Values(
        StartCase{"Version", " /VER", 8, 434, 510, vgaBios, 0, kVersion, 0},
        StartCase{"VersionBeforeCga", " /VER /CGA", 8, 434, 510, vgaBios, 0, kVersion, 0},
        StartCase{"Help", " ?", 8, 434, 510, vgaBios, 0, kHelp + kVersion, 0},
        StartCase{"CgaSwitchWithDeepPicture", " /CGA", 8, 434, 510, vgaBios, 2, kUnsuitable, 0},
        StartCase{"HerculesSwitchWith2Bits", " /HER", 2, 64, 64, vgaBios, 2, kUnsuitable, 0},
        StartCase{"EgaSwitchWith8Bits", " /EGA", 8, 64, 64, vgaBios, 2, kUnsuitable, 0},
        StartCase{"VesaSwitchWithoutVesa", " /VSA", 8, 434, 510, vgaBios, 2, kUnsuitable, 0},
        StartCase{"NoAdapter", "", 8, 434, 510, monochromeBios, 1,
                  "No graphics card available\r\n" + kHelp, 0},
        StartCase{"SmallPictureOnVga", "", 8, 320, 200, vgaBios, 13, "", 0x0013},
        StartCase{"WiderPictureOnVgaStaysVga", "", 8, 321, 200, vgaBios, 13, "", 0x0013},
        StartCase{"LargePictureOnVesa", "", 8, 434, 510, vesaBios, 13, "", 0x4F02},
        StartCase{"TallerPictureOnVesa", "", 8, 320, 201, vesaBios, 13, "", 0x4F02},
        StartCase{"SmallPictureOnVesaStaysVga", "", 8, 320, 200, vesaBios, 13, "", 0x0013},
        StartCase{"VgaSwitchSkipsSuperVga", " /VGA", 8, 434, 510, vesaBios, 13, "", 0x0013},
        StartCase{"FourBitsNeverSuperVga", "", 4, 1000, 600, vesaBios, 13, "", 0x0012},
        StartCase{"CgaFirstStageLargePicture", "", 8, 640, 480, cgaBios, 13, "", 0x0013},
        StartCase{"CgaFirstStageSmallPicture", "", 8, 320, 200, cgaBios, 2, kUnsuitable, 0},
        StartCase{"CgaOneBit", "", 1, 640, 200, cgaBios, 13, "", 0x0006},
        StartCase{"NoWait", " /W00", 8, 64, 64, vgaBios, 0, "", 0x0013},
        StartCase{"ParadiseSwitch", " /PAR", 8, 64, 64, vgaBios, 13, "", 0x005F}));

TEST(StartUp, StoredDataOffsetIsReplaced) {
  RecordingMachine machine;
  vgaBios(machine);
  TestPicture p = pictureOf(8, 4, 2);
  p.rows = {1, 2, 3, 4, 5, 6, 7, 8};
  loadInto(machine, p, " /W00");
  // This has to come after loadInto, which puts the header in memory. Segment 0x0810 is the
  // machine's PSP 0x0800 plus 10h.
  machine.pokeWord(0x0810, 0x0009, 0x1234);
  auto viewer = picture::createViewer();
  picture::runViewer(machine, *viewer);
  EXPECT_EQ(machine.peekWord(0x0810, 0x0009), 0x2960);
  EXPECT_EQ(machine.memory[0xA0000 + 320], 5);
}

// Stands for the number of palette loads: the cases below count one write of FFh to port 3C6h for
// each.
int countPelMaskWrites(const RecordingMachine& machine) {
  int count = 0;
  for (const Event& e : machine.events) count += e == out8(0x3C6, 0xFF) ? 1 : 0;
  return count;
}

// An 8-bit picture loads its palette once even without /FAD, and the fade adds 512 loads. At 4
// bits that first load is absent, leaving 512.
TEST(StartUp, FadeOnlyOnVgaKindsAndDeeperThanOneBit) {
  const struct {
    const char* tail;
    std::int16_t bits;
    int loads;
  } cases[] = {{.tail = " /FAD", .bits = 8, .loads = 1 + 512},
               {.tail = " /FAD /PAR", .bits = 8, .loads = 1 + 512},
               {.tail = " /FAD", .bits = 4, .loads = 512},
               {.tail = " /FAD", .bits = 1, .loads = 0},
               {.tail = " /FAD /EGA", .bits = 4, .loads = 0},
               {.tail = " /FAD /CGA", .bits = 1, .loads = 0},
               {.tail = " /FAD /HER", .bits = 1, .loads = 0},
               {.tail = " /FAD /W00", .bits = 8, .loads = 1 + 512},
               {.tail = "", .bits = 8, .loads = 1}};
  for (const auto& c : cases) {
    RecordingMachine machine;
    vgaBios(machine);
    loadInto(machine, pictureOf(c.bits, 64, 16), c.tail);
    machine.keys.push_back({true, 27, 1});
    auto viewer = picture::createViewer();
    // With /W00 the queued key is not waited for and the exit code is 0, though the fade still
    // runs in full.
    EXPECT_EQ(picture::runViewer(machine, *viewer), std::string(c.tail).find("/W00") == std::string::npos ? 27 : 0);
    EXPECT_EQ(countPelMaskWrites(machine), c.loads) << c.tail << " " << c.bits;
  }
}

// All the keys share scan code 3Bh, so the exit code can only follow the character code, including
// 0. Just /DIS leaves the graphics mode on screen.
TEST(StartUp, KeyWaitTakesTheKeyAndReturnsToText) {
  const struct {
    std::uint8_t code;
    const char* tail;
    bool textMode;
  } cases[] = {{.code = 13, .tail = "", .textMode = true},
               {.code = 27, .tail = "", .textMode = true},
               {.code = 0, .tail = "", .textMode = true},
               {.code = 'a', .tail = " /KEY", .textMode = true},
               {.code = 'A', .tail = " /DIS", .textMode = false}};
  for (const auto& c : cases) {
    RecordingMachine machine;
    vgaBios(machine);
    loadInto(machine, pictureOf(8, 64, 16), c.tail);
    machine.keys.push_back({true, c.code, 0x3B});
    auto viewer = picture::createViewer();
    EXPECT_EQ(picture::runViewer(machine, *viewer), c.code);
    EXPECT_TRUE(machine.keys.empty());
    int textSets = 0;
    for (const Event& e : machine.events) {
      textSets += e.kind == Event::Kind::Video && e.regs.ax == 0x0003 ? 1 : 0;
    }
    EXPECT_EQ(textSets, c.textMode ? 1 : 0) << c.tail;
  }
}

TEST(StartUp, HerculesGoesBackToMonochromeText) {
  RecordingMachine machine;
  vgaBios(machine);
  loadInto(machine, pictureOf(1, 720, 348), " /HER /W00");
  auto viewer = picture::createViewer();
  EXPECT_EQ(picture::runViewer(machine, *viewer), 0);
  // The closing sequence is indexed from the end, so one event more or less on the way out shifts
  // every index below. Interrupts stay off from index 2 to 29, around the register writes, the
  // fill and the write that sets mode control to 28h.
  std::vector<Event> tail(machine.events.end() - 32, machine.events.end());
  EXPECT_EQ(tail[0], out8(0x3BF, 0x00));
  EXPECT_EQ(tail[1], out8(0x3B8, 0x20));
  EXPECT_EQ(tail[2], cli());
  EXPECT_EQ(tail[4], out8(0x3B5, 0x61));
  // For a fill, port holds the segment and value the word; the count is in words, so 0x2000 covers
  // 16 KB.
  Event fill{Event::Kind::Fill, 0xB000, 0x0720};
  fill.count = 0x2000;
  EXPECT_EQ(tail[27], fill);
  EXPECT_EQ(tail[28], out8(0x3B8, 0x28));
  EXPECT_EQ(tail[29], sti());
  EXPECT_EQ(tail[30].kind, Event::Kind::Video);
  EXPECT_EQ(tail[30].regs.ax, 0x0007);
  // The graphics set-up came first: configuration 01h and mode control 02h, then 0Ah.
  EXPECT_EQ(machine.portEvents().front(), out8(0x3BF, 0x01));
}

}  // namespace
}  // namespace picture_test
