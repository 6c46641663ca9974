#include "readout/program.h"

namespace readout {

Point readDialog(Program&) { return Point::End; }
Point readAndShow(Program&) { return Point::End; }
void reverseCipherBuffer(Program&) {}

}  // namespace readout
