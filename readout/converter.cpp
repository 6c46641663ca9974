// LETTRIFY, the text-file converter: an ASCII text file read as one field, its letters kept,
// capitalised and folded into the 21-letter alphabet, and written as a new Diskfile.
#include <cstddef>
#include <optional>
#include <string>

#include "readout/answers.h"
#include "readout/colours.h"
#include "readout/console/errors.h"
#include "readout/core/alphabet.h"
#include "readout/program.h"

namespace readout {

namespace {

void showIntroduction(Console& con) {
  con.clearScreen();
  con.printLine("");
  con.printLine("This file will convert an ASCII file containing spaces, punctuation, etc.");
  con.printLine("to a file readable by VEXLOR.EXE. J will be converted to I; W and U will");
  con.printLine("be converted to V, and X and Z will be discarded.");
  con.setColour(kRedQuestionColours);
  con.printLine("Remove all quotation marks AND commas with your word processor.");
  con.setColour(kTextColours);
  con.printLine("                LIMIT, ABOUT 8000 CHARACTERS.");
  con.printLine("All letters will be capitalized and output to a new file.");
  con.setColour(kTextColours);
  con.printLine("Files available are (None with extensions listed):");
  con.printLine("");
}

// An empty name: the bell, the notice, a key, and everything reset.
void startOver(Program& p, std::string_view notice) {
  p.con.beep();
  p.con.printLine("");
  p.con.printLine(notice);
  p.con.waitKey();
  resetState(p);
  p.con.clearScreen();
}

// Folds the field into letter numbers (code minus 64, "A" = 1) in the table, then squeezes out
// everything that is not a letter of the alphabet, J, U and W mapped on the way.
void convertLetters(ConverterState& cv) {
  int numbered = 0;
  for (const char c : cv.rawText) {
    ++numbered;
    cv.codeTable[static_cast<std::size_t>(numbered)] =
        static_cast<std::int16_t>(converterNumberOf(c));
  }
  cv.charactersNumbered = static_cast<std::int16_t>(numbered);

  int kept = 0;
  for (int position = 1; position <= numbered; ++position) {
    auto& cell = cv.codeTable[static_cast<std::size_t>(position)];
    const std::optional<int> v = convertedLetterNumber(cell);
    if (!v) {
      cell = 0;
      continue;
    }
    ++kept;  // never beyond `position`: no cell still to be read is overwritten
    cv.codeTable[static_cast<std::size_t>(kept)] = static_cast<std::int16_t>(*v);
    cv.squeezedText += letterOfNumber(*v);
  }
  cv.lettersKept = static_cast<std::int16_t>(kept);
}

}  // namespace

Point convertTextFile(Program& p) {
  Console& con = p.con;
  ConverterState& cv = *p.conv;

  showIntroduction(con);
  if (const int error = listDiskfiles(p); error != 0) return raiseError(p, error);
  cv.sourceName = con.inputField("Enter name of file to read.", kText);
  if (cv.sourceName.empty()) {
    startOver(p, "You must enter a filename. Hit a key and start over.");
    return Point::StartUp;
  }

  con.setColour(kRedQuestionColours);
  con.printText("Diskfile = ");
  con.printText(cv.sourceName);
  con.printText(":");
  con.setColour(kHeadingColours);
  con.printLine("");
  con.printLine("Ciphertext is:");
  con.setColour(kTextColours);

  if (const int error = p.files.openForInput(cv.sourceName); error != 0)
    return raiseError(p, error);
  if (const int error = p.files.readField(cv.rawText); error != 0) return raiseError(p, error);
  // The table has a cell for every character a text can hold; a longer field cannot be stored.
  if (cv.rawText.size() >= cv.codeTable.size()) return raiseError(p, kOutOfStringSpace);

  con.printText(cv.rawText);
  con.printLine("");
  con.printNumber(static_cast<double>(cv.rawText.size()));
  con.printLine(" Characters.");
  p.files.closeAll();

  convertLetters(cv);

  con.printLine(cv.squeezedText);
  cv.rawText = cv.squeezedText;
  con.printText("=");
  con.printNumber(cv.lettersKept);
  con.printLine("Squeezed and capitalized ciphertext letters converted to");
  con.printLine("     Brevoll's 21 letter alphabet. (Hit a key)");
  con.waitKey();

  con.clearScreen();
  con.printLine("");
  con.printLine("Next make a diskfile for the new ASCII ciphetext.");
  con.printLine("");
  con.printLine("Files on disk are:");
  if (const int error = listDiskfiles(p); error != 0) return raiseError(p, error);
  cv.targetName = askNewDiskfileName(con);
  con.setColour(kTextColours);
  con.printLine("");
  if (cv.targetName.empty()) {
    startOver(p, "You must enter a name. Hit a key and start over.");
    return Point::TitleScreen;
  }

  if (const int error = writeDiskfile(p, cv.targetName, cv.rawText, true); error != 0)
    return raiseError(p, error);
  if (const int error = p.files.openForInput(cv.targetName); error != 0)
    return raiseError(p, error);
  if (const int error = p.files.readField(cv.rawText); error != 0) return raiseError(p, error);
  con.setColour(kNewFileColours);
  con.printText("Contents of new diskfile ");
  con.printText(cv.targetName);
  con.printLine(" is:");
  con.setColour(kTextColours);
  con.printLine("");
  con.printLine(cv.rawText);
  p.files.closeAll();

  con.printLine("To run again hit A; to exit hit Return.");
  const std::string key = con.waitKey();
  resetState(p);
  if (isLetterAnswer(key, 'A')) return Point::Converter;
  con.clearScreen();
  return Point::TitleScreen;
}

}  // namespace readout
