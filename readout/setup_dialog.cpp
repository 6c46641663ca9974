// The set-up dialog after the entry screen: the offer of a Diskfile, the reverse question, the
// letters shown and `cipherString` built.
#include <algorithm>
#include <cmath>
#include <string>

#include "readout/console/errors.h"
#include "readout/program.h"

namespace readout {

namespace {

// Above this many letters the dialog is skipped and the letters go to "MYFILE".
constexpr int kDialogLimit = 252;

bool isAnswer(const std::string& answer, char capital) {
  return answer.size() == 1 && (answer[0] == capital || answer[0] == capital + 32);
}

// The make-file dialog: the listing and the name. False when the name is empty (the caller asks
// again), else the name in `diskfileName`.
bool askDiskfileName(Program& p) {
  Console& con = p.con;
  con.setColour(11, 1);
  con.clearScreen();
  con.printLine("");
  con.printLine("Files on disk are (Limit for compiled program--about 8000 characters):");
  // The listing only informs: a folder that cannot be listed shows why, and the name is asked for
  // all the same instead of the letters being lost with the program.
  if (const int error = listDiskfiles(p); error != 0) con.printLine(errorMessage(error));
  con.printSpaces(13);
  con.printLine("Enter a name for the new disk file");
  con.printSpaces(12);
  con.printLine("(maximum of 8 letters, no extension)");
  con.printLine("");
  p.st->diskfileName = con.inputField(
      "CAUTION: If the name you enter exists, it will be ERASED and written over          ", kText);
  con.setColour(14, 1);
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
    con.setColour(14, 4);
    con.printLine("");
    con.printText("Diskfile ");
    con.printText(st.diskfileName);
    con.printText(" not written: ");
    con.printLine(errorMessage(error));
    st.diskfileName =
        con.inputField("Enter another name, or hit Return to go on without a disk file", kText);
    con.setColour(14, 1);
    if (st.diskfileName.empty()) return false;
  }
}

void showFooter(Console& con, int column, std::string_view text) {
  con.moveCursor(25, column);
  con.setColour(9, 0);
  con.printLine(text);
  con.setColour(14, 1);
  con.clearTextArea();
  con.setColour(14, 1);
  con.moveCursor(2, 1);
}

}  // namespace

Point setupDialog(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
  const int count = std::clamp(static_cast<int>(std::lround(st.letterCount)), 0, 1000);
  const bool dialog = count <= kDialogLimit;

  st.cipherString.clear();
  st.makeAnswer.clear();
  if (!dialog) {
    st.makeAnswer = "M";
    st.diskfileName = "MYFILE";
    con.printLine("");
  }

  if (dialog) {
    for (;;) {
      con.setColour(14, 0);
      con.printLine("");
      con.printLine("");
      con.printLine("To make a disk file enter M ");
      con.printLine("");
      st.makeAnswer = con.inputField("Otherwise hit return      ", kText);
      con.setColour(14, 1);
      con.printLine("");
      if (!isAnswer(st.makeAnswer, 'M') || askDiskfileName(p)) break;
    }

    con.setColour(10, 1);
    con.printText("To reverse ciphertext hit");
    con.setColour(30, 0);
    con.printText(" D ");
    con.setColour(10, 1);
    con.printLine("otherwise hit a key for each series.");
    con.setColour(14, 1);
    st.reverseAnswer = con.waitKey();
    con.clearScreen();
    con.printLine("");
  }

  const bool reversed = isAnswer(st.reverseAnswer, 'D');
  if (reversed) {
    reverseCipherBuffer(p);
    con.setColour(14, 1);
  }

  showFooter(con, 29, " Hit X to exit");
  if (reversed) showFooter(con, 17, " Hit X to exit, ciphertext is reversed.");

  if (dialog) {
    con.setColour(11, 1);
    con.printLine(reversed ? "Ciphertext reversed is:" : "Ciphertext is:");
    con.setColour(14, 1);
  }

  for (int i = 1; i <= count; ++i) {
    const auto code = static_cast<int>(st.CipherBuffer[static_cast<std::size_t>(i)]);
    const char letter = static_cast<char>(code);
    if (dialog) {
      con.printText(std::string(1, letter));
      con.printText(" ");
    }
    st.cipherString += letter;
  }

  con.setColour(14, 6);
  if (count > 1 && dialog) {
    con.printNumber(count);
    con.printLine("Letters entered.");
    con.setColour(14, 1);
  }

  if (!dialog) {
    if (!keepLettersOnDisk(p)) return Point::ReadoutScreen;
    con.setColour(14, 1);
    con.printText("Diskfile ");
    con.printText(st.diskfileName);
    con.printLine(" has been created");
    con.setColour(14, 1);
    return Point::ReadAndShow;
  }
  if (isAnswer(st.makeAnswer, 'M')) keepLettersOnDisk(p);
  return Point::ReadoutScreen;
}

}  // namespace readout
