#pragma once
// DOSBox's display state after a run against our PC's after the same run.
#include "pc/pc.h"
#include "tests/dosbox/display_dump.h"
#include "tests/viewers/viewer_run.h"

namespace dosbox_test {

// The same mode, the same text where the program set a text mode, and in graphics the same colour
// numbers through the same decode of the memory, the same colours and DAC on a VGA (a failure of
// the calling test where they differ).
void expectSameDisplay(const DisplayDump& dump, const viewers_test::ViewerRun& ours,
                       pc::MachineKind machine);

}  // namespace dosbox_test
