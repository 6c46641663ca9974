#include "readout/terminal/screen_dump.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenDump, KeepsTheRowsUpToTheLastTextWithoutTrailingBlanks) {
  readout::ScreenModel screen;
  screen.setColour(14, 1);
  screen.clearScreen();
  screen.printLine("");
  screen.setColour(14, 6);
  screen.printLine("VEXLOR.EXE terminated.");
  screen.setColour(14, 1);
  screen.moveCursor(25, 1);
  screen.printText("x");  // row 25 is beyond the cursor's rows only when the cursor is above it
  screen.moveCursor(3, 1);

  const std::string dump = terminal::screenDump(screen, terminal::ColourMode::Sixteen);
  // Two rows: the blank first row and the closing line with its colours, then a reset.
  ASSERT_EQ(dump.rfind("\r\n"), dump.size() - 2);
  EXPECT_EQ(dump.substr(0, 2), "\r\n");
  EXPECT_NE(dump.find("VEXLOR.EXE terminated.\x1b[0m\r\n"), std::string::npos);
  EXPECT_EQ(dump.find('x'), std::string::npos);
  EXPECT_EQ(dump.find("\x1b[0m\r\n"), dump.size() - 6);
}

TEST(ScreenDump, ShowsControlBytesAsGlyphs) {
  readout::ScreenModel screen;
  screen.printText(std::string("A\x1b[2JB"));
  const std::string dump = terminal::screenDump(screen, terminal::ColourMode::TrueColour);
  EXPECT_EQ(dump.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(dump.find("\xe2\x86\x90"), std::string::npos);  // ESC shown as its arrow
}

}  // namespace
