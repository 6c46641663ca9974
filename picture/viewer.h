#pragma once
// The picture viewer: one run of the start-up sequence on a machine.
#include <cstdint>
#include <memory>

#include "picture/detect.h"
#include "picture/header.h"
#include "picture/machine_services.h"
#include "picture/rows.h"
#include "picture/screen_layout.h"
#include "picture/viewer_state.h"

namespace picture {

// Every record of one run; fixed size, no allocation while it runs.
struct Viewer {
  std::uint16_t codeSegment = 0;  // the program's segment: its image offsets are data addresses
  PictureHeader header;
  ViewerState state;
  ScreenLayout layout;
  RowCursor cursor;
  std::uint8_t workingPalette[kPaletteBytes] = {};
  FarPtr savedTickVector;
  DetectionWork detection;
};

// The records of one run, made outside the run itself.
struct ViewerDeleter {
  void operator()(Viewer* viewer) const;
};
using ViewerPtr = std::unique_ptr<Viewer, ViewerDeleter>;
ViewerPtr createViewer();

// The start-up sequence of the program whose segment prefix the machine reports. Ends through
// dosExit; returns the exit code it ended with.
int runViewer(MachineServices& machine, Viewer& viewer);

// The handler the timed wait installs on the user timer tick (at image offset kTickHandlerOffset).
void tickHandler(MachineServices& machine, Viewer& viewer);

}  // namespace picture
