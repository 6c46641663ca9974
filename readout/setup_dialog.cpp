// The set-up dialog after the entry screen: the offer of a Diskfile, the reverse question, the
// letters shown and `cipherString` built.
#include <string>

#include "readout/answers.h"
#include "readout/colours.h"
#include "readout/console/errors.h"
#include "readout/program.h"

namespace readout {

namespace {

// The make-file dialog: the listing and the name. False when the name is empty (the caller asks
// again), else the name in `diskfileName`.
bool askDiskfileName(Program& p) {
  Console& con = p.con;
  con.setColour(kHeadingColours);
  con.clearScreen();
  con.printLine("");
  con.printLine("Files on disk are (Limit for compiled program--about 8000 characters):");
  // The listing only informs: a folder that cannot be listed shows why, and the name is asked for
  // all the same instead of the letters being lost with the program.
  if (const int error = listDiskfiles(p); error != 0) con.printLine(errorMessage(error));
  p.st->diskfileName = askNewDiskfileName(con);
  con.setColour(kTextColours);
  con.clearScreen();
  con.printLine("");
  if (!p.st->diskfileName.empty()) return true;
  con.printLine("");
  con.printLine("You must enter a name.");
  return false;
}

// Writes the letters under `diskfileName`. A write that fails does not cost the letters typed:
// the error is shown and another name asked for, until a file is written (true) or the user goes
// on without one (false, `diskfileName` emptied so that no other file is offered for erasing).
bool keepLettersOnDisk(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
  for (;;) {
    const int error = writeDiskfile(p, st.diskfileName, st.cipherString, false);
    if (error == 0) return true;
    con.setColour(kWarningColours);
    con.printLine("");
    con.printText("Diskfile ");
    con.printText(st.diskfileName);
    con.printText(" not written: ");
    con.printLine(errorMessage(error));
    st.diskfileName =
        con.inputField("Enter another name, or hit Return to go on without a disk file", kText);
    con.setColour(kTextColours);
    if (st.diskfileName.empty()) return false;
  }
}

void showFooter(Console& con, int column, std::string_view text) {
  con.moveCursor(25, column);
  con.setColour(kFooterColours);
  con.printLine(text);
  con.setColour(kTextColours);
  con.clearTextArea();
  con.setColour(kTextColours);
  con.moveCursor(2, 1);
}

}  // namespace

Point setupDialog(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
  const int count = typedLetterCount(st);
  const bool dialog = count <= kDialogLetterLimit;

  st.cipherString.clear();
  st.makeAnswer.clear();
  if (!dialog) {
    st.makeAnswer = "M";
    st.diskfileName = "MYFILE";
    con.printLine("");
  }

  if (dialog) {
    for (;;) {
      con.setColour(kQuestionColours);
      con.printLine("");
      con.printLine("");
      con.printLine("To make a disk file enter M ");
      con.printLine("");
      st.makeAnswer = con.inputField("Otherwise hit return      ", kText);
      con.setColour(kTextColours);
      con.printLine("");
      if (!isLetterAnswer(st.makeAnswer, 'M') || askDiskfileName(p)) break;
    }

    con.setColour(kBlueQuestionColours);
    con.printText("To reverse ciphertext hit");
    con.setColour(kQuestionKeyColours);
    con.printText(" D ");
    con.setColour(kBlueQuestionColours);
    con.printLine("otherwise hit a key for each series.");
    con.setColour(kTextColours);
    st.reverseAnswer = con.waitKey();
    con.clearScreen();
    con.printLine("");
  }

  const bool reversed = isLetterAnswer(st.reverseAnswer, 'D');
  if (reversed) {
    reverseCipherBuffer(p);
    con.setColour(kTextColours);
  }

  showFooter(con, 29, " Hit X to exit");
  if (reversed) showFooter(con, 17, " Hit X to exit, ciphertext is reversed.");

  if (dialog) {
    con.setColour(kHeadingColours);
    con.printLine(reversed ? "Ciphertext reversed is:" : "Ciphertext is:");
    con.setColour(kTextColours);
  }

  for (int i = 1; i <= count; ++i) {
    const char letter = typedLetter(st, i);
    if (dialog) {
      con.printText(std::string(1, letter));
      con.printText(" ");
    }
    st.cipherString += letter;
  }

  con.setColour(kResultColours);
  if (count > 1 && dialog) {
    con.printNumber(count);
    con.printLine("Letters entered.");
    con.setColour(kTextColours);
  }

  if (!dialog) {
    if (!keepLettersOnDisk(p)) return Point::ReadoutScreen;
    con.setColour(kTextColours);
    con.printText("Diskfile ");
    con.printText(st.diskfileName);
    con.printLine(" has been created");
    con.setColour(kTextColours);
    return Point::ReadAndShow;
  }
  if (isLetterAnswer(st.makeAnswer, 'M')) keepLettersOnDisk(p);
  return Point::ReadoutScreen;
}

}  // namespace readout
