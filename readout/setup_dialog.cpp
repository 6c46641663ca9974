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

// The asking: whether to make a Diskfile (and under which name), then whether to reverse the
// ciphertext. Leaves the answers in `makeAnswer`, `diskfileName` and `reverseAnswer`.
void askMakeAndReverse(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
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

// The letters' screen as the answers leave it: the typed letters reversed when the reverse answer
// says so, and the footer. True when reversed.
bool startLetterScreen(Program& p) {
  Console& con = p.con;
  const bool reversed = isLetterAnswer(p.st->reverseAnswer, 'D');
  if (reversed) {
    reverseCipherBuffer(p);
    con.setColour(kTextColours);
  }
  showFooter(con, 29, " Hit X to exit");
  if (reversed) showFooter(con, 17, " Hit X to exit, ciphertext is reversed.");
  return reversed;
}

// `cipherString`: the `count` typed letters, in the order the screen shows them.
void takeCipherString(ReadoutState& st, int count) {
  for (int i = 1; i <= count; ++i) st.cipherString += typedLetter(st, i);
}

// The showing: the ciphertext under its heading, a blank after each letter, and how many letters.
void showCiphertext(Console& con, const std::string& cipherString, int count, bool reversed) {
  con.setColour(kHeadingColours);
  con.printLine(reversed ? "Ciphertext reversed is:" : "Ciphertext is:");
  con.setColour(kTextColours);
  for (const char letter : cipherString) {
    con.printText(std::string(1, letter));
    con.printText(" ");
  }
  con.setColour(kResultColours);
  if (count > 1) {
    con.printNumber(count);
    con.printLine("Letters entered.");
    con.setColour(kTextColours);
  }
}

// An entry too long for the dialog is neither asked about nor shown: it goes to the Diskfile
// MYFILE, as the earlier reverse answer leaves it, and is read back from there.
Point keepLongEntry(Program& p, int count) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
  st.makeAnswer = "M";
  st.diskfileName = "MYFILE";
  con.printLine("");
  startLetterScreen(p);
  takeCipherString(st, count);
  con.setColour(kResultColours);
  if (!keepLettersOnDisk(p)) return Point::ReadoutScreen;
  con.setColour(kTextColours);
  con.printText("Diskfile ");
  con.printText(st.diskfileName);
  con.printLine(" has been created");
  con.setColour(kTextColours);
  return Point::ReadAndShow;
}

}  // namespace

Point setupDialog(Program& p) {
  ReadoutState& st = *p.st;
  const int count = typedLetterCount(st);
  st.cipherString.clear();
  st.makeAnswer.clear();
  if (count > kDialogLetterLimit) return keepLongEntry(p, count);

  askMakeAndReverse(p);
  const bool reversed = startLetterScreen(p);
  takeCipherString(st, count);
  showCiphertext(p.con, st.cipherString, count, reversed);
  if (isLetterAnswer(st.makeAnswer, 'M')) keepLettersOnDisk(p);
  return Point::ReadoutScreen;
}

}  // namespace readout
