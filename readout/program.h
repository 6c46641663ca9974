#pragma once
// The readout program: its values, its services and the fixed points control continues at.
#include <memory>
#include <string>

#include "readout/console/console.h"
#include "readout/console/files.h"
#include "readout/state.h"

namespace readout {

// The fixed points of the program. Each screen runs and names the point to continue at; leaving a
// caller early (the X test, an error and its restart) is just another returned point.
enum class Point {
  StartUp,
  TitleScreen,
  MainChoiceScreen,
  EntryScreen,
  SetupDialog,
  ReadoutScreen,
  ReadDialog,
  ReadAndShow,
  AfterReadoutMenu,
  QuitSequence,
  RenameOffer,   // the quit sequence from its rename offer on (entered again after error 58)
  QuitFinish,    // the quit sequence's closing lines
  HandleError,   // the installed error trap, with `errorNumber`
  FatalError,    // an error with no trap installed: message, key, end
  Converter,
  IndexProgram,
  End,
};

struct Program {
  Program(Console& console, FileServices& fileServices) : con(console), files(fileServices) {}

  Console& con;
  FileServices& files;
  std::unique_ptr<ReadoutState> st = std::make_unique<ReadoutState>();
  DialogState dlg;
  std::unique_ptr<ConverterState> conv = std::make_unique<ConverterState>();
  bool trapInstalled = false;
  int errorNumber = 0;
  int exitCode = 0;
};

// Sets every program value to zero or empty text, removes the trap, clears the error number and
// closes all files.
void resetState(Program& p);
// Installs the error trap.
void onError(Program& p);
// A service failed with `number`: the trap's point when it is installed, else the fatal end.
Point raiseError(Program& p, int number);

// Runs from `startUp` until the program ends; returns the exit code.
int runProgram(Program& p, Point from = Point::StartUp);
// One step: runs the screen at `point` and returns where to continue.
Point runPoint(Program& p, Point point);

// Program frame and menus.
Point startUp(Program& p);
Point titleScreen(Program& p);
Point mainChoiceScreen(Program& p);
Point afterReadoutMenu(Program& p);
Point quitSequence(Program& p);
Point quitFromRenameOffer(Program& p);
Point quitFinish(Program& p);
// The X test on keyAnswer: AfterReadoutMenu (after a blank line) for X or x, else nothing.
std::optional<Point> exitKeyTest(Program& p);
Point fatalError(Program& p);

// Skip readout.
Point readoutScreen(Program& p);
void delayStep(Program& p);

// Keyboard entry. Up to kDialogLetterLimit letters the set-up dialog offers a Diskfile and the
// reversal; above it, the letters go straight to "MYFILE" and are read back from there.
inline constexpr int kDialogLetterLimit = 252;
Point entryScreen(Program& p);
Point setupDialog(Program& p);

// Diskfiles, file dialogs, the error trap.
int writeDiskfile(Program& p, const std::string& name, const std::string& text, bool lineEnd);
// The listing of the diskfiles (names without an extension) that the file dialogs show.
int listDiskfiles(Program& p);
// The lines under a listing that ask for the name of a new Diskfile, with the caution that a file
// of that name is written over; the name as typed.
std::string askNewDiskfileName(Console& con);
Point readDialog(Program& p);
Point readAndShow(Program& p);
void reverseCipherBuffer(Program& p);
void reportLastFile(Program& p);
std::optional<Point> offerErase(Program& p);
Point handleError(Program& p);

// Converter, instructions screen, index program.
Point convertTextFile(Program& p);
std::optional<Point> showInstructions(Program& p);
Point startIndexProgram(Program& p);

}  // namespace readout
