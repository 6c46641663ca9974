#include "readout/program.h"

namespace readout {

Point entryScreen(Program&) { return Point::End; }
Point setupDialog(Program&) { return Point::End; }

}  // namespace readout
