// The skip readout: the +4 plaintext printed whole, then for each skip its series of every
// skip-th letter, with a pause after each series.
#include "readout/readout_screen.h"

#include <cstdint>
#include <string>

#include "readout/answers.h"
#include "readout/colours.h"
#include "readout/core/alphabet.h"
#include "readout/core/series.h"

namespace readout {

namespace {

// Longer texts get the offer of a slower printout.
constexpr std::size_t kSpeedQuestionAbove = 320;

void letterColour(Console& con, char c) {
  con.setColour(standsOut(c) ? kHeadingColours : kTextColours);
}

// Moves the cursor up one row, to the row of the question just answered, keeping its column.
void backToQuestionRow(Console& con) { con.moveCursor(con.cursorRow() - 1, std::nullopt); }

// The skip question, asked until it gets 1 or a skip from 2 to 10. True for 1.
bool askSkip(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
  backToQuestionRow(con);
  for (;;) {
    if (st.skip > 1) {
      con.setColour(kResultColours);
      con.printText("Last skip is ");
      con.printText(st.ordinalName);
    }
    con.setColour(kSkipQuestionColours);
    st.skip = con.inputField(" Enter a number from 2 to 10 to select skip or 1 to exit", kWhole);
    con.setColour(kTextColours);
    if (st.skip == 1) return true;
    if (st.skip >= kFirstReadoutSkip && st.skip <= kLastReadoutSkip) return false;
    con.beep();
    con.printText("Error...");
  }
}

// Prints the series of skip `st.skip`; the menu's point when the user leaves with X.
std::optional<Point> readSkip(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;
  st.ordinalName = std::string(ordinalNameOf(st.skip));

  backToQuestionRow(con);
  con.setColour(kTextColours);
  con.printSpaces(79);
  con.moveCursor(std::nullopt, 1);

  const int skip = st.skip;
  const std::size_t length = st.cipherString.size();
  for (int k = 1; k <= skip; ++k) {
    con.setColour(kSeriesLabelColours);
    con.printText(st.ordinalName);
    con.printLine(seriesLabel(k));
    con.setColour(kTextColours);
    for (const std::size_t i :
         SeriesWalk(length, static_cast<std::size_t>(skip), static_cast<std::size_t>(k))) {
      delayStep(p);
      printSeriesLetter(p, st.cipherString[i - 1]);
    }
    if (k < kLastReadoutSkip) {
      con.printLine("");
      if (const std::optional<Point> leave = seriesPause(p)) return leave;
      if (k == skip) con.printLine("");
    } else {
      if (shownReversed(st)) {
        con.setColour(kHeadingColours);
        con.printLine("(Ciphertext was reversed.)");
      }
      st.keyAnswer = con.waitKey();
      con.printLine("");
    }
  }
  return std::nullopt;
}

}  // namespace

void delayStep(Program& p) {
  // The product is a 16-bit value, so a large speed wraps round.
  const auto steps = static_cast<std::int16_t>(20 * static_cast<int>(p.st->speed));
  if (steps <= 0) return;
  p.con.delaySteps(steps);
}

void printPlainLetter(Program& p, char c) {
  letterColour(p.con, c);
  p.con.printText(std::string(1, c));
}

void printSeriesLetter(Program& p, char c) {
  letterColour(p.con, c);
  const int lower = lowerForm(static_cast<unsigned char>(c));
  p.con.printText(std::string(1, static_cast<char>(lower)));
  p.con.printText(" ");
}

std::optional<Point> seriesPause(Program& p) {
  p.con.setColour(kHeadingColours);
  p.st->keyAnswer = p.con.waitKey();
  return exitKeyTest(p);
}

Point readoutScreen(Program& p) {
  Console& con = p.con;
  ReadoutState& st = *p.st;

  con.setColour(kTextColours);
  st.speed = 0;
  if (st.cipherString.size() > kSpeedQuestionAbove) {
    con.setColour(kResultColours);
    con.printLine(
        "To set lower printout speed enter a number from 1 to 20, otherwise hit return. ");
    st.speed = con.inputField("", kWhole);
    con.setColour(kTextColours);
  }

  con.setColour(kHeadingColours);
  con.printLine("Plaintext, +4 is:");
  con.setColour(kTextColours);
  for (char& c : st.cipherString) {
    delayStep(p);
    c = shiftPlusFour(c);
    printPlainLetter(p, c);
    con.printText(" ");
  }

  con.setColour(kBarColours);
  con.printLine("");
  con.printLine("To read from 2 to 10 skips, enter Return, or hit a key.");
  st.seriesMode = con.waitKey();

  const bool allSkips = isEnterKey(st.seriesMode);
  if (allSkips) {
    st.skip = kFirstReadoutSkip;
  } else if (isLetterAnswer(st.seriesMode, 'X')) {
    return Point::AfterReadoutMenu;
  } else if (askSkip(p)) {
    return Point::AfterReadoutMenu;
  }

  for (;;) {
    if (const std::optional<Point> leave = readSkip(p)) return *leave;
    if (st.skip == kLastReadoutSkip || !allSkips) return Point::AfterReadoutMenu;
    ++st.skip;
  }
}

}  // namespace readout
