#pragma once
// The picture viewer: one run of the start-up sequence on a machine.
#include <cstdint>
#include <memory>

#include "machine_services/machine_services.h"
#include "picture/records/viewer_records.h"

namespace picture {

// The records of one run, made outside the run itself.
struct ViewerDeleter {
  void operator()(Viewer* viewer) const;
};
using ViewerPtr = std::unique_ptr<Viewer, ViewerDeleter>;
ViewerPtr createViewer();

// The start-up sequence of the program whose segment prefix the machine reports. Ends through
// dosExit; returns the exit code it ended with.
int runViewer(machine_services::MachineServices& machine, Viewer& viewer);

// The handler the timed wait installs on the user timer tick (at image offset kTickHandlerOffset).
void tickHandler(machine_services::MachineServices& machine, Viewer& viewer);

}  // namespace picture
