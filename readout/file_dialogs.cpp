// The read dialog: a Diskfile chosen from the listing, shown forwards or reversed under a status
// line, and handed to the readout. Also the reversal of typed letters before they are written.
#include <algorithm>
#include <string>
#include <utility>

#include "readout/answers.h"
#include "readout/colours.h"
#include "readout/core/alphabet.h"
#include "readout/core/diskfile_text.h"
#include "readout/program.h"

namespace readout {

namespace {

void showStatusLine(Console& con, const ReadoutState& st) {
  con.setColour(kFooterColours);
  con.moveCursor(25, 1);
  con.printText(" Pause-Break to stop scrolling, X to exit. Diskfile is ");
  con.printText(st.diskfileName);
  con.printLine(shownReversed(st) ? " reversed." : "");
  con.setColour(kTextColours);
}

void showCharacter(Program& p, char c) {
  // The braces make a two-character string, the letter and a blank. With parentheses the same
  // arguments would mean a count of blanks.
  p.con.printText(std::string{c, ' '});
  delayStep(p);
}

}  // namespace

// Asks until a name is typed, then leaves the opening of the file to readAndShow.
Point readDialog(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
  for (;;) {
    st.speed = 0;
    con.setColour(kTextColours);
    con.printLine("Files available are (None with extensions listed):");
    con.printLine("");
    if (const int error = listDiskfiles(p); error != 0) {
      return raiseError(p, error);
    }
    con.printLine("            (Limit is about 8000 characters.)");
    st.diskfileName = con.inputField("Enter name of file to read ", kText);
    // From here on raiseError leads to handleError, so a wrong file name gives a message and a
    // fresh start. A listing that fails before any trap is installed ends in fatalError.
    onError(p);
    if (!st.diskfileName.empty()) return Point::ReadAndShow;
    con.clearScreen();
    con.printLine("");
    con.printLine("You must enter a filename.");
  }
}

Point readAndShow(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;

  con.setColour(kRedQuestionColours);
  st.diskReverseAnswer =
      con.inputField("To reverse ciphertext enter D, otherwise hit Return  ", kText);
  con.setColour(kTextColours);
  showStatusLine(con, st);

  con.clearTextArea();
  con.setColour(kHeadingColours);
  con.printLine(shownReversed(st) ? "Ciphertext is reversed" : "Ciphertext is:");
  con.setColour(kTextColours);

  if (const int error = p.files.openForInput(st.diskfileName); error != 0) {
    return raiseError(p, error);
  }
  if (const int error = p.files.readField(st.cipherString); error != 0) {
    return raiseError(p, error);
  }

  // Folding comes first, so the length test and the printed count below apply to the folded text.
  foldDiskfileText(st.cipherString);

  // The string itself is reversed, so the readout that follows works on the same order as the
  // letters shown.
  if (isLetterAnswer(st.diskReverseAnswer, 'D')) {
    std::reverse(st.cipherString.begin(), st.cipherString.end());
  }
  for (const char c : st.cipherString) showCharacter(p, c);

  // Goes to the handler directly, without raiseError, so the trap flag plays no part. Two letters
  // are refused, three are accepted.
  if (st.cipherString.size() < kShortestDiskfileText) {
    p.errorNumber = 0;  // the handler's general message
    return Point::HandleError;
  }

  con.setColour(kResultColours);
  con.printNumber(static_cast<double>(st.cipherString.size()));
  con.printLine("letters.");
  return Point::ReadoutScreen;
}

// Swaps the typed letters in place, working from both ends of the buffer, whose positions count
// from 1.
void reverseCipherBuffer(Program& p) {
  ReadoutState& st = *p.st;
  const int n = typedLetterCount(st);
  int i = 0;
  int j = n + 1;
  for (;;) {
    ++i;
    --j;
    // The indexes meet when the count is odd and pass each other when it is even. With 3 letters,
    // 1 and 3 are swapped and the loop stops at 2 and 2. With 4, it stops at 3 and 2. With none,
    // it stops at once at 1 and 0.
    if (j == i || j + 1 == i) break;
    std::swap(st.CipherBuffer[static_cast<std::size_t>(i)],
              st.CipherBuffer[static_cast<std::size_t>(j)]);
  }
  p.con.setColour(kHeadingColours);
  p.con.printLine("Ciphertext reversed is:");
  p.con.setColour(kTextColours);
}

}  // namespace readout
