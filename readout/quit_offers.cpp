#include "readout/program.h"

namespace readout {

void reportLastFile(Program&) {}
std::optional<Point> offerErase(Program&) { return std::nullopt; }

}  // namespace readout
