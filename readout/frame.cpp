// The program's frame: start-up, the title screen, the main choice, the menu after a readout, the
// quit sequence and the end of a run with an error nobody traps.
#include <string>

#include "readout/answers.h"
#include "readout/colours.h"
#include "readout/console/errors.h"
#include "readout/program.h"
#include "readout/quit_offers.h"

namespace readout {

namespace {

// Row 25 of the title screen ends with this by-line: 14 characters.
constexpr char kAuthorLine[] = "by T. Orlemund";
// sizeof counts the closing NUL, hence the minus 1. The footer in titleScreen starts at column 3
// and prints 17 + 13 + 13 + 19 characters before the by-line, which so fills columns 65 to 78.
// Another length would move its right edge.
static_assert(sizeof kAuthorLine - 1 == 14);

void printIndented(Console& con, const char* text) {
  con.printSpaces(5);
  con.printLine(text);
}

void printLines(Console& con, std::initializer_list<const char*> lines) {
  for (const char* line : lines) con.printLine(line);
}

// The empty strings that close the lists print blank lines. The text relies on the cursor position
// and colour that titleScreen has set.
void showTitleText(Console& con) {
  printIndented(con,
                "This program will print Brevoll's +4 Caesar plaintext for the ciphertext.");
  printLines(con, {" Nomenclature: The Ciphertext is the problem to be attacked, usually the",
                   " letters/words in a facsimile edition of Quillmere's poems or plays.  The",
                   " Plaintext is the readout of the possible solution of the ciphertext.", ""});

  printIndented(con, "A 21 letter Elizabethan alphabet is used (see below); therefore");
  printLines(con, {" characters X, Z, space and all others will be rejected; the letter I will",
                   " be substituted for J, and the letter V for U and W. Enter them in either",
                   " upper or lower case.  Ciphertext letters may be selected to be skipped",
                   " from 2 to 10. These may be repeated or reversed.", ""});

  con.setColour(kHeadingColours);
  printIndented(con, "Brevoll's alphabet is   A B C D E F G H I K L M N O P Q R S T V Y");
  printIndented(con, "The +4 ciphertext is  E F G H I K L M N O P Q R S T V Y A B C D");

  con.setColour(kTextColours);
  con.printLine("");
  printIndented(con, "The ciphertext may have no more than 1000 characters.  If you exceed");
  printLines(con,
             {" that, the program will terminate and begin the readout. You may also make",
              " or read a disk file.  Backspace will erase; end entry by pressing Enter.",
              " Only the compiled .EXE program will read or write more than 255 letters.",
              " If you enter more than 252 letters, a diskfile called MYFILE will be created.",
              ""});
}

}  // namespace

// Brings the screen to a known state before the title. It does not touch the program's values;
// restarts that need them cleared call resetState first.
Point startUp(Program& p) {
  Console& con = p.con;
  con.setTextMode();
  con.setColour(kTextColours);
  con.clearScreen();
  con.setColour(kTextColours);
  return Point::TitleScreen;
}

// Draws the title bar, then the footer, and the text between them last, since the footer's line
// end moves the whole screen up. A key then leads to the instructions or straight to the main
// choice.
Point titleScreen(Program& p) {
  Console& con = p.con;
  con.printLine("");
  con.printLine("");

  con.setColour(kQuestionColours);
  con.printSpaces(21);
  con.printText(">>>     This is VEXLOR.EXE    <<<");
  // 21 blanks, 33 characters of text and 26 blanks make 80, so the coloured bar spans the full
  // row. The bar near the end of this function does the same with 22 + 33 + 25.
  con.printSpaces(26);
  con.setColour(kBarColours);
  con.printLine("");

  // The footer; its line end scrolls the title up to row 2.
  con.moveCursor(25, 3);
  con.printText(" More info: hit M");
  con.printSpaces(13);
  con.setColour(kTitleStarsColours);
  con.printText(" *    *    * ");
  con.setColour(kBarColours);
  con.printSpaces(19);
  con.printLine(kAuthorLine);

  // The cursor is set again because the scroll has moved the title to row 2. The two line ends
  // that follow carry it below the title.
  con.moveCursor(2, 1);
  con.setColour(kTextColours);
  con.printLine("");
  con.printLine("");
  showTitleText(con);

  con.setColour(kTextColours);
  con.moveCursor(std::nullopt, 1);
  con.setColour(kQuestionColours);
  con.printSpaces(22);
  con.printText(">>>    To begin, hit a key    <<<");
  con.printSpaces(25);

  con.setColour(kTextColours);
  p.st->keyAnswer = con.waitKey();
  con.clearScreen();
  if (isLetterAnswer(p.st->keyAnswer, 'M')) {
    // A returned point means the user chose another way out of the instructions. Nothing returned
    // means the program goes on to the main choice, as with other keys.
    if (const std::optional<Point> next = showInstructions(p)) return *next;
  }
  return Point::MainChoiceScreen;
}

Point mainChoiceScreen(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
  // entryScreen only adds to and subtracts from this count, so it has to start from zero here.
  // Otherwise letters of an earlier entry would be counted again.
  st.letterCount = 0;
  if (const int error = p.files.closeAll(); error != 0) return raiseError(p, error);

  con.printLine("");
  con.setColour(kMenuDotsColours);
  con.printText(" .   .   .   .   .   .   .   .   .  ");
  con.setColour(kRedQuestionColours);
  con.printText("To read a disk file, enter");
  con.setColour(kQuestionKeyColours);
  con.printLine(" D:");

  con.setColour(kTextColours);
  con.printLine("");
  con.setColour(kRedQuestionColours);
  con.printText("Or, to enter letters WITH OPTION TO MAKE A DISK FILE, hit");
  con.setColour(kQuestionKeyColours);
  st.mainChoice = con.inputLine(" Return:");
  con.setColour(kTextColours);

  if (isLetterAnswer(st.mainChoice, 'D')) {
    con.printLine("");
    return Point::ReadDialog;
  }
  // Whatever is not a D answer leads to typing, a bare Return included.
  return Point::EntryScreen;
}

// Repeats the menu until an answer leads elsewhere. A refused confirmation or an unknown answer
// starts another pass.
Point afterReadoutMenu(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
  for (;;) {
    st.makeAnswer.clear();
    con.setColour(kQuestionColours);
    con.printLine("");
    con.printLine("If you made (or read) a diskfile and wish to read it again, hit R.");
    // The offer to reuse typed letters is left out when the main choice was to read a disk file.
    if (!isLetterAnswer(st.mainChoice, 'D')) {
      con.setColour(kQuestionColours);
      con.printLine("    To run letters entered again, reverse or make diskfile, hit A.");
    }
    st.keyAnswer =
        con.inputField("                       To quit enter X, or to start over enter S.", kText);
    const std::string& key = st.keyAnswer;

    if (isLetterAnswer(key, 'S')) {
      con.beep();
      con.printLine("Are you sure?...............Enter N to stop  ");
      st.confirmKey = con.waitKey();
      con.setColour(kTextColours);
      con.clearScreen();
      // Only N stops the restart; another key confirms it. The test comes before resetState, which
      // empties the answer along with the other values.
      if (isLetterAnswer(st.confirmKey, 'N')) {
        con.printLine("");
        continue;
      }
      resetState(p);
      // Restarting this way goes past StartUp and the title screen.
      return Point::MainChoiceScreen;
    }
    if (isLetterAnswer(key, 'X')) {
      con.setColour(kTextColours);
      con.beep();
      st.confirmAnswer = con.inputField("Are you sure?...............Enter N to stop  ", kText);
      if (isLetterAnswer(st.confirmAnswer, 'N')) {
        con.setColour(kTextColours);
        con.clearScreen();
        continue;
      }
      return Point::QuitSequence;
    }
    const bool again = isLetterAnswer(key, 'A');
    // Up to 252 letters the set-up dialog can run again on the letters still in the buffer. From
    // 253 on, A falls through to the branch below and is treated like R, because such an entry
    // goes to MYFILE and is read back from there.
    if (again && st.letterCount <= kDialogLetterLimit) {
      st.diskReverseAnswer.clear();
      if (const int error = p.files.closeAll(); error != 0) return raiseError(p, error);
      con.setColour(kTextColours);
      con.clearScreen();
      return Point::SetupDialog;
    }
    if (again || isLetterAnswer(key, 'R')) {
      st.diskReverseAnswer.clear();
      con.setColour(kTextColours);
      con.clearScreen();
      st.cipherString.clear();
      con.printLine("");
      con.printText("To read your diskfile ");
      con.printText(st.diskfileName);
      con.printLine(", enter the name again.");
      // readAndShow makes no close call of its own, so files are closed here before the read
      // dialog can open one again.
      if (const int error = p.files.closeAll(); error != 0) return raiseError(p, error);
      con.printLine("");
      return Point::ReadDialog;
    }
    con.printLine("");
  }
}

// First half of quitting: the report on the last file, then the offer to erase. The rename offer
// is a point of its own, so it can be entered again without repeating these steps.
Point quitSequence(Program& p) {
  Console& con = p.con;
  con.setColour(kTextColours);
  con.clearScreen();
  con.printLine("");
  reportLastFile(p);
  // A point comes back only when the erase step has to leave the quit sequence; with nothing
  // returned, quitting goes on.
  if (const std::optional<Point> failed = offerErase(p)) return *failed;
  return Point::RenameOffer;
}

Point quitFromRenameOffer(Program& p) { return offerRename(p, RenameStart::FirstStep); }

// Sets the exit code that runProgram returns once it sees Point::End.
Point quitFinish(Program& p) {
  Console& con = p.con;
  con.printLine("");
  con.setColour(kResultColours);
  con.printLine("VEXLOR.EXE terminated.");
  con.setColour(kTextColours);
  p.files.closeAll();
  p.exitCode = 0;
  return Point::End;
}

// Lets a caller leave early by passing on the returned point; nothing returned means carry on. An
// empty answer is raised as an error before the first character is looked at.
std::optional<Point> exitKeyTest(Program& p) {
  const std::string& key = p.st->keyAnswer;
  // The code of an empty text cannot be taken.
  if (key.empty()) return raiseError(p, kIllegalFunctionCall);
  if (key[0] == 'X' || key[0] == 'x') {
    p.con.printLine("");
    return Point::AfterReadoutMenu;
  }
  return std::nullopt;
}

// raiseError sends control here when no trap is installed. It stores errorNumber first, and the
// message is chosen from that number. The run then ends with exit code 1, against 0 after a normal
// quit.
Point fatalError(Program& p) {
  Console& con = p.con;
  con.printLine("");
  con.printLine(errorMessage(p.errorNumber));
  con.printLine("Hit any key to return to system");
  con.waitKey();
  p.files.closeAll();
  p.exitCode = 1;
  return Point::End;
}

}  // namespace readout
