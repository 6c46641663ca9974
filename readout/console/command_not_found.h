#pragma once
// What the command processor does with a command it finds nowhere: it says so on the caller's
// screen, where it stays until read (the caller's next screen would take its place at once), and
// waits for a key. The native run of a child program and the web page, which has no programs to
// start, both answer so.
#include "readout/console/console.h"

namespace readout {

// Returns kNoError: a command processor that ran, whatever became of the command.
int reportCommandNotFound(Console& console);

}  // namespace readout
