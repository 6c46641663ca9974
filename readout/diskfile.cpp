#include "readout/program.h"

namespace readout {

int writeDiskfile(Program&, const std::string&, const std::string&, bool) { return 0; }

}  // namespace readout
