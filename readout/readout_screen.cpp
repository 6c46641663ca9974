#include "readout/program.h"

namespace readout {

Point readoutScreen(Program&) { return Point::End; }
void delayStep(Program&) {}

}  // namespace readout
