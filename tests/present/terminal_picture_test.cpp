// What the terminal display sends: everything the first time, then only the cells that changed.
#include <gtest/gtest.h>

#include "present/terminal_picture.h"

namespace {

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const std::string kHalfBlock = "\xE2\x96\x80";

TEST(TerminalPicture, PictureRedrawsOnlyChangedCells) {
  pc::Frame frame{8, 6, std::vector<std::uint32_t>(48, 0x808080)};
  present::TerminalPicture picture;
  const std::string first = picture.draw(frame, 8, 3);
  EXPECT_EQ(count(first, kHalfBlock), 8 * 3 - 1);  // all but the last cell, which could scroll
  EXPECT_NE(first.find("38;2;128;128;128;48;2;128;128;128m"), std::string::npos);
  EXPECT_EQ(count(picture.draw(frame, 8, 3), kHalfBlock), 0);
  frame.pixels[0] = 0xFF0000;  // one pixel of the upper left cell
  const std::string change = picture.draw(frame, 8, 3);
  EXPECT_EQ(count(change, kHalfBlock), 1);
  EXPECT_NE(change.find("\x1b[1;1H"), std::string::npos);
  EXPECT_EQ(count(picture.draw(frame, 9, 3), kHalfBlock), 9 * 3 - 1);  // a new size: all again
}

TEST(TerminalPicture, TextScreenAsCharactersInTheirColours) {
  pc::TextScreen text;
  text.columns = 2;
  text.rows = 1;
  for (int i = 0; i < 16; ++i) text.colours[i] = 0x010101u * static_cast<std::uint32_t>(i * 16);
  text.cells = {{'A', 0x1F}, {0xB0, 0x9E}};  // white on blue; light shade blinking, yellow on blue
  text.cursor = {true, 0, 1, 14, 15};
  present::TerminalPicture picture;
  const std::string shown = picture.draw(text, 10, 3);
  EXPECT_NE(shown.find("\x1b[2;5H"), std::string::npos);  // centred: row 2, column 5
  EXPECT_NE(shown.find("38;2;240;240;240;48;2;16;16;16mA"), std::string::npos);
  EXPECT_NE(shown.find("\xE2\x96\x91"), std::string::npos);  // the shade as U+2591
  EXPECT_NE(shown.find("\x1b[2;6H\x1b[?25h"), std::string::npos);  // the cursor on the shade
  text.charactersShown = false;  // the blink's off phase: only the blinking cell changes
  const std::string blinked = picture.draw(text, 10, 3);
  EXPECT_EQ(blinked.find('A'), std::string::npos);
  EXPECT_EQ(blinked.find("\xE2\x96\x91"), std::string::npos);
  EXPECT_NE(blinked.find("\x1b[2;6H"), std::string::npos);
  // Too small a terminal for the text: the screen's pixels in half blocks instead.
  EXPECT_EQ(count(present::TerminalPicture().draw(text, 1, 5), kHalfBlock), 4);
}

}  // namespace
