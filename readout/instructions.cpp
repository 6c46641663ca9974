#include "readout/program.h"

namespace readout {

std::optional<Point> showInstructions(Program&) { return std::nullopt; }
Point startIndexProgram(Program&) { return Point::End; }

}  // namespace readout
