// The entry screen: the ciphertext typed letter by letter into a fixed grid.
#include <string>

#include "readout/answers.h"
#include "readout/colours.h"
#include "readout/core/alphabet.h"
#include "readout/program.h"

namespace readout {

namespace {

constexpr int kBackspace = 8;
constexpr int kEscape = 27;
constexpr char kArrow = 26;  // the arrow of the PC character set

// Waits for the next key without spinning: poll, and when nothing waits sleep until a key comes.
std::string nextKey(Console& con) {
  for (;;) {
    std::string key = con.pollKey();
    if (!key.empty()) return key;
    con.awaitKey();
  }
}

// Blanks the cell of the last letter and leaves the cursor on it. A cursor pending after column 80
// reports column 1 of the next row, so the cell to blank is then column 80 of the row above.
void eraseLastLetter(Console& con) {
  if (con.cursorColumn() == 1) {
    con.moveCursor(con.cursorRow() - 1, 80);
    con.printText(" ");
    con.moveCursor(con.cursorRow() - 1, 80);
  } else {
    const int column = con.cursorColumn();
    con.moveCursor(std::nullopt, column - 1);
    con.printText(" ");
    con.moveCursor(std::nullopt, column - 1);
  }
}

void showHeading(Console& con) {
  con.clearScreen();
  con.setColour(kHeadingColours);
  con.printLine("Number of letters entered are:");
  con.setColour(kTextColours);
  con.moveCursor(2, 1);
  con.setColour(kHeadingColours);
  con.printText("Enter ciphertext:");
  con.printSpaces(32);
  con.printLine("(Hit Escape to abort)");
  con.setColour(kTextColours);
  con.moveCursor(3, 1);
  con.printLine(std::string(1, kArrow));
  con.moveCursor(3, 2);
}

}  // namespace

Point entryScreen(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
  showHeading(con);

  for (st.entryIndex = 1; st.entryIndex <= kMaxLetters;) {
    const std::string key = nextKey(con);
    const int k = static_cast<unsigned char>(key[0]);

    if (k == kBackspace && st.letterCount != 0) {
      eraseLastLetter(con);
      st.letterCount -= 1;
      --st.entryIndex;
      continue;  // the erased letter's position is typed again
    }

    st.entryRow = static_cast<std::int16_t>(st.entryIndex / 80);
    con.setColour(kLetterNumberColours);
    con.moveCursor(1, 31);
    con.printNumber(st.entryIndex);
    con.printLine("");
    con.moveCursor(3 + st.entryRow, st.entryIndex - 80 * st.entryRow + 1);
    con.setColour(kTextColours);

    if (k == kEscape) {
      con.clearScreen();
      con.printLine("");
      return Point::AfterReadoutMenu;
    }
    if (k == kEnterKey) {
      con.setColour(kTextColours);
      return Point::SetupDialog;
    }
    // A key without a character code comes as two characters, 0 and its scan code: the 0 alone
    // decides, and it is refused.
    const std::optional<int> letter = normaliseKey(k);
    if (!letter) {
      con.beep();
      continue;
    }
    con.printText(std::string(1, static_cast<char>(*letter)));
    st.CipherBuffer[static_cast<std::size_t>(st.entryIndex)] = static_cast<float>(*letter);
    st.letterCount += 1;

    if (st.entryIndex == kMaxLetters) {
      con.beep();
      con.printLine("");
      st.keyAnswer =
          con.inputField("Limit of 1000 characters has been reached -- hit RETURN.", kText);
      if (st.keyAnswer.empty()) {
        con.printLine("");
        con.printLine("");
      }
    }
    ++st.entryIndex;
  }
  return Point::SetupDialog;
}

}  // namespace readout
