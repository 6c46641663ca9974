// The quit sequence's offers: the report of the last file, its erasing and its renaming.
#include "readout/quit_offers.h"

#include <string>

#include "readout/answers.h"
#include "readout/colours.h"

namespace readout {

// Prints two independent parts: the file name when there is one, and the typed letters when there
// are at least two. A count of 0 or 1 leaves the second part out.
void reportLastFile(Program& p) {
  Console& con = p.con;
  const ReadoutState& st = *p.st;
  if (!st.diskfileName.empty()) {
    con.setColour(kHeadingColours);
    con.printLine("");
    con.printText("Last file made or read was ");
    con.printLine(st.diskfileName);
  }
  if (st.letterCount > 1) {
    con.setColour(kTextColours);
    con.printLine("");
    // `letterCount` is a float, so the loop runs to the rounded count, held to 0 to 1000, and
    // stays inside the buffer. Letters start at cell 1.
    const int n = typedLetterCount(st);
    for (int i = 1; i <= n; ++i) {
      con.printText(std::string{typedLetter(st, i), ' '});
    }
    con.setColour(kHeadingColours);
    con.printText("(Last");
    con.printNumber(st.letterCount);
    con.printLine("letters)");
    con.setColour(kTextColours);
  }
}

// An empty result lets the quit sequence go on, and a Point is returned only for a failed close or
// delete. The key stays in `eraseAnswer`, where offerRename looks at it afterwards.
std::optional<Point> offerErase(Program& p) {
  Console& con = p.con;
  const ReadoutState& st = *p.st;
  if (st.diskfileName.empty()) return std::nullopt;

  // Files are closed before the question is asked, so a failed close ends the offer with no key
  // read and nothing deleted.
  if (const int error = p.files.closeAll(); error != 0) return raiseError(p, error);
  con.setColour(kWarningColours);
  con.printLine("");
  con.printText("To erase the file -");
  con.printText(st.diskfileName);
  con.printLine("- hit X, otherwise hit RETURN");
  con.printLine("");

  p.dlg.eraseAnswer = con.waitKey();
  if (!isLetterAnswer(p.dlg.eraseAnswer, 'X')) return std::nullopt;
  con.printLine("");
  con.printText(" Diskfile ");
  con.printText(st.diskfileName);
  con.printLine(" erased.");
  if (const int error = p.files.deleteFiles(st.diskfileName); error != 0) {
    return raiseError(p, error);
  }
  return std::nullopt;
}

Point offerRename(Program& p, RenameStart start) {
  Console& con = p.con;
  const ReadoutState& st = *p.st;
  DialogState& dlg = p.dlg;
  // After an X here the file was given up for erasing, so there is nothing to rename. An entry
  // with AfterExistingName passes over this test.
  if (start == RenameStart::FirstStep && isLetterAnswer(dlg.eraseAnswer, 'X')) {
    return Point::QuitFinish;
  }
  if (st.diskfileName.empty()) return Point::QuitFinish;

  con.setColour(kWarningColours);
  con.printText("To rename the file -");
  con.printText(st.diskfileName);
  con.printLine("- hit X, otherwise hit RETURN");

  dlg.renameKey = con.waitKey();
  if (isEnterKey(dlg.renameKey)) return Point::QuitFinish;
  con.setColour(kTextColours);
  con.printLine("Enter new name.");
  dlg.newName = con.inputLine("");

  // `diskfileName` is only read here, so after a failed rename a second entry asks about the same
  // file.
  if (const int error = p.files.renameFile(st.diskfileName, dlg.newName); error != 0) {
    return raiseError(p, error);
  }
  con.printLine("");
  con.printText("File renamed ");
  con.printLine(dlg.newName);
  return Point::QuitFinish;
}

}  // namespace readout
