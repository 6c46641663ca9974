/*
 * Drives the program as a loop over points: runPoint calls the screen for a point, and the point
 * it returns is run next, until End. Screens pass nothing to each other directly but share their
 * values through Program. Failures take the same path, since raiseError also just returns a point.
 */
#include "readout/program.h"

namespace readout {

void resetState(Program& p) {
  *p.st = ReadoutState{};
  p.dlg = DialogState{};
  *p.conv = ConverterState{};
  // Until onError is called again, the next failure ends the program through fatalError.
  p.trapInstalled = false;
  p.errorNumber = 0;
  p.files.closeAll();
}

void onError(Program& p) { p.trapInstalled = true; }

Point raiseError(Program& p, int number) {
  // Stored in both cases, since handleError and fatalError each read it.
  p.errorNumber = number;
  return p.trapInstalled ? Point::HandleError : Point::FatalError;
}

Point runPoint(Program& p, Point point) {
  switch (point) {
    case Point::StartUp: return startUp(p);
    case Point::TitleScreen: return titleScreen(p);
    case Point::MainChoiceScreen: return mainChoiceScreen(p);
    case Point::EntryScreen: return entryScreen(p);
    case Point::SetupDialog: return setupDialog(p);
    case Point::ReadoutScreen: return readoutScreen(p);
    case Point::ReadDialog: return readDialog(p);
    case Point::ReadAndShow: return readAndShow(p);
    case Point::AfterReadoutMenu: return afterReadoutMenu(p);
    case Point::QuitSequence: return quitSequence(p);
    case Point::RenameOffer: return quitFromRenameOffer(p);
    case Point::QuitFinish: return quitFinish(p);
    case Point::HandleError: return handleError(p);
    case Point::FatalError: return fatalError(p);
    case Point::Converter: return convertTextFile(p);
    case Point::IndexProgram: return startIndexProgram(p);
    case Point::End: return Point::End;
  }
  // Reached only by a value outside the named points; it stops the loop.
  return Point::End;
}

int runProgram(Program& p, Point from) {
  Point point = from;
  while (point != Point::End) point = runPoint(p, point);
  p.con.flush();
  return p.exitCode;
}

}  // namespace readout
