#pragma once
// The picture viewer: one run of the start-up sequence on a machine.
#include <cstdint>

#include "picture/machine_services.h"

namespace picture {

struct Viewer;  // every record of one run; fixed size, no allocation while it runs

// Creates and destroys the records of one run (outside the run itself).
Viewer* createViewer();
void destroyViewer(Viewer* viewer);

// The start-up sequence of the program whose segment prefix the machine reports. Ends through
// dosExit; returns the exit code it ended with.
int runViewer(MachineServices& machine, Viewer& viewer);

// The handler the timed wait installs on the user timer tick (at image offset kTickHandlerOffset).
void tickHandler(MachineServices& machine, Viewer& viewer);

}  // namespace picture
