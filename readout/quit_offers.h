#pragma once
// The rename offer of the quit sequence, entered from its start or, after "File already exists",
// again from its second step.
#include "readout/program.h"

namespace readout {

enum class RenameStart { FirstStep, AfterExistingName };

// QuitFinish when the offer is done, or the error's point when the rename fails.
Point offerRename(Program& p, RenameStart start);

}  // namespace readout
