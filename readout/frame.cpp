#include "readout/program.h"

namespace readout {

Point startUp(Program&) { return Point::End; }
Point titleScreen(Program&) { return Point::End; }
Point mainChoiceScreen(Program&) { return Point::End; }
Point afterReadoutMenu(Program&) { return Point::End; }
Point quitSequence(Program&) { return Point::End; }
Point quitFromRenameOffer(Program&) { return Point::End; }
Point quitFinish(Program&) { return Point::End; }
std::optional<Point> exitKeyTest(Program&) { return std::nullopt; }
Point fatalError(Program&) { return Point::End; }

}  // namespace readout
