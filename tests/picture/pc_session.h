#pragma once
// One run of the viewer on the emulated PC in the fast clock, the way the picture programs start.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "picture/viewer.h"
#include "tests/support/grey_picture.h"
#include "tools/builder/plate_builder.h"

namespace picture_test {

struct PcKey {
  std::uint8_t code;
  std::uint8_t scan;
};

// The viewer comes first, to outlive the machine: its timer thread may run the tick handler
// until the machine is gone.
struct PcRun {
  picture::ViewerPtr viewer;
  std::unique_ptr<pc::Pc> machine;
  int returned = -1;
  std::string output;
  int handlerCalls = 0;
  int countingTicks = 0;  // handler calls that found the countdown running
  std::vector<std::uint8_t> videoAtWait;  // display memory when the wait began
  pc::Frame frameAtWait;                  // and the screen
};

// Loads the file with the arguments, pushes the keys (then closes the keys when asked), binds the
// tick handler and runs the viewer to its end.
PcRun runOnPc(pc::MachineKind kind, std::span<const std::uint8_t> exe,
              const std::vector<std::string>& arguments, const std::vector<PcKey>& keys,
              bool closeKeys);

// A machine with the program loaded and its picture header read into the viewer, for tests that
// take the start-up steps one at a time.
struct LoadedViewer {
  picture::ViewerPtr viewer;
  std::unique_ptr<pc::Pc> machine;
};
LoadedViewer loadOnPc(pc::MachineKind kind, std::span<const std::uint8_t> exe);

// The picture program the builder makes of it; a failed build fails the test.
std::vector<std::uint8_t> program(const tools::GreyPicture& picture, int bits,
                                  bool runLength = false);

// The current BIOS video mode after the run.
std::uint8_t currentVideoMode(pc::Pc& machine);

}  // namespace picture_test
