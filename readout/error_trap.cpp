#include "readout/program.h"

namespace readout {

Point handleError(Program&) { return Point::End; }

}  // namespace readout
