#pragma once
// `readout --merge PART...`: the part files of one run, checked to belong together and to cover
// every share of its copies exactly once, printed as the run without --part prints.
#include "companion/options.h"
#include "companion/run.h"

namespace companion {

int mergeParts(const Options& options, Streams io);

}  // namespace companion
