#pragma once
// The picture viewer: one run of the start-up sequence on a machine.
#include <cstdint>

#include "picture/display/detect.h"
#include "picture/display/rows.h"
#include "picture/display/screen_layout.h"
#include "picture/header.h"
#include "picture/machine_services.h"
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

// Creates and destroys the records of one run (outside the run itself).
Viewer* createViewer();
void destroyViewer(Viewer* viewer);

// The start-up sequence of the program whose segment prefix the machine reports. Ends through
// dosExit; returns the exit code it ended with.
int runViewer(MachineServices& machine, Viewer& viewer);

// The handler the timed wait installs on the user timer tick (at image offset kTickHandlerOffset).
void tickHandler(MachineServices& machine, Viewer& viewer);

}  // namespace picture
