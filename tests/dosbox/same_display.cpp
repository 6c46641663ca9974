#include "tests/dosbox/same_display.h"

#include <gtest/gtest.h>

namespace dosbox_test {
namespace {

constexpr std::uint8_t kSetMode = 0x00;
constexpr std::uint8_t kKeepMemory = 0x80;  // bit 7 of a mode number
constexpr std::uint8_t kLastColourText = 0x03;
constexpr std::uint8_t kMonoText = 0x07;
constexpr std::uint16_t kFirstVesaMode = 0x100;

bool setsTextMode(const std::vector<pc::MachineEvent>& trace) {
  for (const pc::MachineEvent& event : trace) {
    const bool setMode = event.kind == pc::MachineEvent::Kind::Video && (event.in.ax >> 8) == kSetMode;
    const std::uint8_t mode = event.in.ax & 0xFF & ~kKeepMemory;
    if (setMode && (mode <= kLastColourText || mode == kMonoText)) return true;
  }
  return false;
}

}  // namespace

void expectSameDisplay(const DisplayDump& dump, const viewers_test::ViewerRun& ours,
                       pc::MachineKind machine) {
  // After a VESA mode set the mode number INT 10h AH 0Fh gives is the BIOS's own affair (DOSBox's
  // S3 BIOS answers its internal number, 69h for 101h): the VESA mode stands for it.
  if (dump.vesaMode >= kFirstVesaMode || ours.vesaMode >= kFirstVesaMode) {
    EXPECT_EQ(dump.vesaMode, ours.vesaMode);
  } else {
    EXPECT_EQ(dump.mode, ours.mode);
  }
  if (ours.finalText) {
    EXPECT_TRUE(dump.layout == Layout::Text || dump.layout == Layout::Mono);
    // The screen DOS showed before stays unless the program set a text mode, which clears it.
    if (setsTextMode(ours.trace)) {
      EXPECT_EQ(compareText(dump.memory, *ours.finalText), "");
    }
    return;
  }
  DisplayDump ourDump = dump;
  ourDump.mode = ours.mode;
  ourDump.vesaMode = ours.vesaMode;
  ourDump.layout = layoutFor(ours.mode, ours.vesaMode);
  ourDump.memory = asDumped(ourDump.layout, ours.finalVideo);
  const bool vga = viewers_test::hasDac(machine);
  const Screen theirs = screenOf(dump, vga);
  EXPECT_GT(theirs.width, 0) << "DOSBox shows no graphics";
  EXPECT_EQ(compareScreens(theirs, screenOf(ourDump, false), ours.finalFrame), "");
  if (vga) {
    EXPECT_TRUE(dump.dac == ours.dac) << "the DACs differ";
  }
}

}  // namespace dosbox_test
