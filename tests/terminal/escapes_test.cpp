// The sequences escapes.h builds, byte for byte: the shortest forms the renderer picks between
// and the joined constants the terminal is taken and handed back with.
#include "terminal/escapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "terminal/terminal.h"

namespace {

namespace escape = terminal::escape;

TEST(Escapes, BuildsEachFormInItsShortestBytes) {
  struct Case {
    std::function<void(std::string&)> append;
    std::string bytes;
  };
  // The cases sit where a form changes. Parameters of 1 are left out where the terminal assumes
  // them: row 7, column 1 is just "7H", and one row down is a bare "B". A negative count turns the
  // direction round, so -3 rows is "3A", and a count of 0 adds nothing. appendCursorTo counts from
  // 0, so 23, 0 becomes 24;1, while appendCursorToCell counts from 1. The palette forms are bare
  // parameters, without the opening escape or the closing "m".
  const Case cases[] = {
      {[](std::string& o) { escape::appendCursorToCell(o, 7, 1); }, "\x1b[7H"},
      {[](std::string& o) { escape::appendCursorToCell(o, 1, 34); }, "\x1b[1;34H"},
      {[](std::string& o) { escape::appendCursorTo(o, 23, 0); }, "\x1b[24;1H"},
      {[](std::string& o) { escape::appendCursorToColumn(o, 12); }, "\x1b[12G"},
      {[](std::string& o) { escape::appendCursorRows(o, 1); }, "\x1b[B"},
      {[](std::string& o) { escape::appendCursorRows(o, -3); }, "\x1b[3A"},
      {[](std::string& o) { escape::appendCursorColumns(o, 0); }, ""},
      {[](std::string& o) { escape::appendCursorColumns(o, -1); }, "\x1b[D"},
      {[](std::string& o) { escape::appendCursorColumns(o, 10); }, "\x1b[10C"},
      {[](std::string& o) { escape::appendScrollMargins(o, 1, 24); }, "\x1b[1;24r"},
      {[](std::string& o) { escape::appendScrollUp(o, 2); }, "\x1b[2S"},
      {[](std::string& o) { escape::appendEraseCharacters(o, 41); }, "\x1b[41X"},
      {[](std::string& o) { escape::appendWindowSizeRequest(o, 25, 80); }, "\x1b[8;25;80t"},
      {[](std::string& o) { escape::appendPaletteForeground(o, 231); }, "38;5;231"},
      {[](std::string& o) { escape::appendPaletteBackground(o, 16); }, "48;5;16"},
  };
  for (const Case& c : cases) {
    // Starts empty for each case, because the functions append to what is there.
    std::string out;
    c.append(out);
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(Escapes, JoinedConstantsHoldTheirPartsInOrder) {
  EXPECT_EQ(terminal::kTakeBytes, "\x1b[?1049h\x1b[?7l");
  // Leaving the alternate screen comes last, after attributes, margins, line wrap and cursor are
  // restored.
  EXPECT_EQ(terminal::kHandBackBytes, "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[?1049l");
}

}  // namespace
