// The error trap's handler: a missing file, a rename onto an existing name, and everything else,
// each reported and followed by a fresh start (or, for the rename, the offer again).
#include "readout/colours.h"
#include "readout/console/errors.h"
#include "readout/program.h"
#include "readout/quit_offers.h"

namespace readout {

namespace {

Point restart(Program& p) {
  resetState(p);
  return Point::StartUp;
}

}  // namespace

Point handleError(Program& p) {
  Console& con = p.con;
  const std::string& name = p.st->diskfileName;
  switch (p.errorNumber) {
    case kFileNotFound:
      con.setColour(kWarningColours);
      con.printText("The file ");
      con.printText(name);
      con.printLine(" was not found, so enter a corrected file name.");
      con.waitKey();
      return restart(p);

    case kFileAlreadyExists:
      p.dlg.newName.clear();
      con.printLine("");
      con.printLine("Error--you entered an existing file name.");
      p.errorNumber = 0;
      return offerRename(p, RenameStart::AfterExistingName);

    default:
      con.clearScreen();
      con.setColour(kWarningColours);
      con.moveCursor(21, 1);
      con.printText("The file ");
      con.printText(name);
      con.printLine(" is not in VEXLOR format or is too long.");
      con.printLine("Run VEXLOR again, hit M and then A for formatting instructions.");
      con.printLine("Hit a key to start over.                 ");
      con.waitKey();
      con.setColour(kHeadingColours);
      return restart(p);
  }
}

}  // namespace readout
