// Text screens drawn through the character generator: the help of "?" as the emulated screen shows
// it, each character cell equal to the console font's glyph, on the text screen's own colours.
#include <gtest/gtest.h>

#include "font_file.h"
#include "pc/board/text_renderer.h"
#include "pc/pc.h"
#include "picture/records/image_layout.h"
#include "picture/viewer.h"
#include "tests/support/run_program.h"

namespace {

struct TextRun {
  pc::Frame frame;
  pc::TextScreen text;
};

TextRun runToEnd(const std::vector<std::string>& args) {
  const std::vector<std::uint8_t> exe = tools_test::readAll(tools_test::binPath("PLATE1.EXE"));
  pc::Config config;
  config.clock = pc::ClockMode::Fast;
  const picture::ViewerPtr viewer = picture::createViewer();  // outlives the machine's timer
  pc::Pc machine(config);
  EXPECT_TRUE(machine.load(exe, args).ok);
  machine.bindNative(machine_services::FarPtr{machine.imageSegment(), picture::kTickHandlerOffset},
                     [&machine, &viewer] { picture::tickHandler(machine, *viewer); });
  machine.setOutput([](std::string_view) {});
  picture::runViewer(machine, *viewer);
  return {machine.scanOut(), machine.scanOutText().value_or(pc::TextScreen{})};
}

// Whether the cell at (row, col) of `frame` shows `glyph` in the cell's colours: 8 columns from
// the font, the ninth the background for letters.
bool cellShows(const TextRun& run, int row, int col, const present_test::FileGlyph& glyph) {
  const pc::TextScreen& t = run.text;
  const pc::TextCell cell = t.cells[static_cast<std::size_t>(row) * t.columns + col];
  const std::uint32_t fg = t.colours[cell.attribute & 0x0F];
  const std::uint32_t bg = t.colours[(cell.attribute >> 4) & 0x07];
  for (int y = 0; y < t.cellHeight; ++y) {
    for (int x = 0; x < t.cellWidth; ++x) {
      const bool lit = x < 8 && ((glyph[y] >> (7 - x)) & 1) != 0;
      const std::size_t at = static_cast<std::size_t>(row * t.cellHeight + y) * run.frame.width +
                             col * t.cellWidth + x;
      if (run.frame.pixels[at] != (lit ? fg : bg)) return false;
    }
  }
  return true;
}

TEST(TextScreen, HelpTextIsDrawnWithTheConsoleFontsGlyphs) {
  ASSERT_TRUE(present_test::vgaFontGlyph(0x41)) << "the console-data font is not installed";
  const TextRun run = runToEnd({"?"});
  ASSERT_EQ(run.text.columns, 80);
  ASSERT_EQ(run.frame.width, 720);
  ASSERT_EQ(run.frame.height, 400);
  // "       Command line display overrides:" on the first row, "/CGA" on the second.
  struct Expected {
    int row, col;
    char character;
  };
  for (const Expected& e : {Expected{0, 7, 'C'}, Expected{0, 8, 'o'}, Expected{1, 7, '/'},
                            Expected{1, 8, 'C'}, Expected{1, 10, 'A'}}) {
    SCOPED_TRACE(std::string(1, e.character));
    const auto cell = run.text.cells[static_cast<std::size_t>(e.row) * 80 + e.col];
    EXPECT_EQ(cell.character, static_cast<std::uint8_t>(e.character));
    EXPECT_TRUE(cellShows(run, e.row, e.col, *present_test::vgaFontGlyph(cell.character)));
  }
  // The cursor stands after the last line printed: 19 lines, each within its row.
  EXPECT_TRUE(run.text.cursor.enabled);
  EXPECT_EQ(run.text.cursor.column, 0);
  EXPECT_EQ(run.text.cursor.row, 19);
}

TEST(TextScreen, CellHeightsBlinkAndLineCharacters) {
  ASSERT_TRUE(present_test::vgaFontGlyph(0x41)) << "the console-data font is not installed";
  pc::TextScreen s;
  s.columns = 3;
  s.rows = 1;
  for (int i = 0; i < 16; ++i) s.colours[i] = 0x111111u * static_cast<std::uint32_t>(i);
  s.cells = {{'A', 0x1F}, {0xC4, 0x1F}, {'B', 0x9F}};  // a letter, a line, a blinking letter
  s.cursor.enabled = false;
  struct Case {
    int cellWidth, cellHeight;
    bool charactersShown;
  };
  for (const Case c : {Case{9, 16, true}, Case{8, 14, true}, Case{8, 8, false}}) {
    s.cellWidth = c.cellWidth;
    s.cellHeight = c.cellHeight;
    s.charactersShown = c.charactersShown;
    const pc::Frame f = pc::renderTextScreen(s);
    SCOPED_TRACE(c.cellHeight);
    ASSERT_EQ(f.width, 3 * c.cellWidth);
    ASSERT_EQ(f.height, c.cellHeight);
    int letterLit = 0, blinkLit = 0, ninthLit = 0, lineLit = 0;
    for (int y = 0; y < c.cellHeight; ++y) {
      for (int x = 0; x < c.cellWidth; ++x) {
        letterLit += f.pixels[static_cast<std::size_t>(y) * f.width + x] == s.colours[15];
        blinkLit += f.pixels[static_cast<std::size_t>(y) * f.width + 2 * c.cellWidth + x] == s.colours[15];
      }
      ninthLit += c.cellWidth == 9 && f.pixels[static_cast<std::size_t>(y) * f.width + 8] == s.colours[15];
      lineLit += f.pixels[static_cast<std::size_t>(y) * f.width + 2 * c.cellWidth - 1] == s.colours[15];
    }
    EXPECT_GT(letterLit, c.cellHeight);         // a real glyph, not an empty cell
    EXPECT_LT(letterLit, c.cellHeight * 6);     // nor a block
    EXPECT_EQ(ninthLit, 0);                      // letters keep the ninth column clear
    EXPECT_GT(lineLit, 0);                       // the line reaches the cell's last column
    EXPECT_EQ(blinkLit > 0, c.charactersShown);  // blinking letters go in their off phase
  }
}

}  // namespace
