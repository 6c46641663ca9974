// The instructions screen, reached with M from the title screen, and the start of the index
// program ZEPHLO.
#include "readout/answers.h"
#include "readout/colours.h"
#include "readout/program.h"

namespace readout {

namespace {

// Prints the whole screen in one go and waits for nothing; showInstructions reads the key
// afterwards.
void showScreenText(Console& con) {
  con.printLine("");
  con.printLine("     In order to prepare a file for use with this program, do the following:");
  con.printLine("1. With your word processor SAVE your 'Quillmere' file as an ASCII file.");
  con.printLine("2. Stage directions and the character's names (both in italics in the");
  con.printLine("   original) should be erased. Using 'find and replace,' do the following:");
  // In readTextField an opening quotation mark makes commas and line ends part of the field, and
  // the next quotation mark ends it. That is why a single mark belongs at the start and none may
  // follow.
  con.printLine("3. Remove quotation marks AND commas. Put ONE quotation mark AT THE BEGINNING.");
  con.printLine("4. Save the result as an ASCII file. This can then be processed by LETTRIFY.");

  con.setColour(kWarningColours);
  con.printLine("     In contemporary editions the printing of the INITIAL capital letters ");
  con.printLine(" has usually been accurately preserved, and these may be taken as reliable.");

  con.setColour(kTextColours);
  con.printLine("     However the spelling in most Quillmere texts has been modernized,");
  con.printLine(" so the results may be doubtful.  There are several facsimile editions");
  con.printLine(" of the 1623 Folio. A handy one is 'The First Folio of Quillmere in");
  con.printLine(" Facsimile', Harrowgate Press, London, printed 1954, 1968 and 1986.");
  con.printLine(" There are also facsimiles of the early quarto editions of the plays and");
  con.printLine(" poems. With these you can check your own copy; most good libraries");
  con.printLine(" have them, and a Facsilux copier to photocopy the pages you need.");

  // The author's block stands at column 52 on all three rows.
  con.printText("                            Good hunting.");
  con.printSpaces(10);
  con.printLine("Dr. Osric P. Wendlebury");
  con.printText(" Version 2.4, 3/26/92");
  // The version text takes 21 columns, and 30 blanks bring the cursor to column 52. The next row
  // gets there with 34 + 17. A change to the left-hand text needs the blanks adjusted with it.
  con.printSpaces(30);
  con.printLine("27 Marrowgate Close");
  con.printText(" Comments and findings welcome to:");
  con.printSpaces(17);
  con.printLine("Tillbury Fen, Ohio 45999");

  con.printLine("");
  con.printLine(" To run LETTRIFY program hit A, otherwise hit return.");
  con.printLine(" To view an index of occurrences of Brevoll's name, hit B, otherwise hit return.");
  con.printLine(" (To select B, the file ZEPHLO.EXE must be on this directory.)");
}

}  // namespace

// Shows the text and turns one key into the next step. X goes to the menu after a readout, A to
// the converter and B to the index program. Another key returns nothing, and titleScreen then
// continues with the main choice.
std::optional<Point> showInstructions(Program& p) {
  Console& con = p.con;
  showScreenText(con);

  p.st->keyAnswer = con.waitKey();
  // Runs before the other tests because it also deals with an empty key.
  if (const std::optional<Point> leave = exitKeyTest(p)) return leave;
  con.clearScreen();
  const std::string& key = p.st->keyAnswer;
  if (isLetterAnswer(key, 'A')) {
    // `key` refers to the answer inside the state, which this call empties, so it must not be
    // tested again afterwards. The converter starts with no trap installed and with all files
    // closed.
    resetState(p);
    return Point::Converter;
  }
  if (isLetterAnswer(key, 'B')) {
    con.clearScreen();
    return Point::IndexProgram;
  }
  return std::nullopt;
}

// Waits at no key of its own: success leads to StartUp, which sets the text mode again, clears the
// screen and shows the title. The program's values are left as they were.
Point startIndexProgram(Program& p) {
  // The child's own result is not looked at; only a failure to start anything is an error.
  if (const int error = p.files.runChild("ZEPHLO", p.con); error != 0) return raiseError(p, error);
  return Point::StartUp;
}

}  // namespace readout
