// The renderer and the display as a terminal sees them: the bytes sent, read back through a
// small terminal emulator and compared with the screen model.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>

#include "readout/console/screen.h"
#include "readout/terminal/colours.h"
#include "readout/terminal/terminal_display.h"
#include "terminal/cp437.h"
#include "tests/terminal/recording_output.h"
#include "tests/terminal/screen_emulator.h"

namespace {

using readout::ScreenModel;
using terminal::ColourMode;
using terminal::DisplayOptions;
using terminal::TerminalDisplay;
using terminal_test::EmulatedCell;
using terminal_test::RecordingOutput;
using terminal_test::ScreenEmulator;

constexpr int kTerminalOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The text colours as the PC's monitor shows them, written out here so that a wrong palette in
// the program cannot agree with itself.
constexpr std::uint32_t kTextRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The 256-colour entries nearest those (brown is 130, the greys from the grey ramp).
constexpr int kText256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

EmulatedCell expectedCell(const readout::Cell& cell, ColourMode mode) {
  EmulatedCell out;
  out.ch = cell.ch;
  out.blink = (cell.fg & 16) != 0;
  const int fg = cell.fg & 15;
  if (mode == ColourMode::Palette256) {
    out.fg = 2000 + kText256[fg];
    out.bg = 2000 + kText256[cell.bg & 7];
  } else if (mode == ColourMode::TrueColour) {
    out.fg = 1000 + static_cast<int>(kTextRgb[fg]);
    out.bg = 1000 + static_cast<int>(kTextRgb[cell.bg & 7]);
  } else {
    out.fg = (fg < 8 ? 30 : 90) + kTerminalOrder[fg & 7];
    out.bg = 40 + kTerminalOrder[cell.bg & 7];
  }
  return out;
}

// Every cell of the emulated terminal against the model, as a person sees them: the glyphs of 0
// and 32 look alike, and a blank shows only its background.
::testing::AssertionResult showsModel(const ScreenEmulator& term, const ScreenModel& model,
                                      ColourMode mode) {
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    for (int c = 1; c <= ScreenModel::kCols; ++c) {
      EmulatedCell want = expectedCell(model.cell(r, c), mode);
      EmulatedCell got = term.at(r, c);
      if (terminal::glyphUtf8(want.ch) == terminal::glyphUtf8(got.ch)) got.ch = want.ch;
      if (terminal::glyphUtf8(want.ch) == " ") {
        got.fg = want.fg;
        got.blink = want.blink;
      }
      if (!(want == got))
        return ::testing::AssertionFailure()
               << "row " << r << " column " << c << ": char " << int(got.ch) << " fg " << got.fg
               << " bg " << got.bg << " blink " << got.blink << ", wanted char " << int(want.ch)
               << " fg " << want.fg << " bg " << want.bg << " blink " << want.blink;
    }
  }
  return ::testing::AssertionSuccess();
}

struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  TerminalDisplay::Clock clock() {
    return [this] { return now; };
  }
};

class DisplayTest : public ::testing::Test {
 protected:
  DisplayOptions options(ColourMode mode = ColourMode::Sixteen) {
    DisplayOptions o;
    o.render.colours = mode;
    return o;
  }
  // Sends the display's new bytes to the emulator; the emulator must understand all of them, and
  // the cursor must never show on a cell being rewritten.
  void pump() {
    for (; fed_ < out.writes.size(); ++fed_) {
      ASSERT_EQ(term.feed(out.writes[fed_]), "");
      ASSERT_EQ(term.flicker(), "") << "write " << fed_ << ": " << out.writes[fed_];
    }
  }

  RecordingOutput out;
  FakeClock clock;
  ScreenModel model;
  ScreenEmulator term;
  std::size_t fed_ = 0;
};

TEST_F(DisplayTest, FirstUpdateDrawsEverythingAndLaterOnesOnlyTheChangedCells) {
  TerminalDisplay display(out, options(), nullptr, clock.clock());
  model.setColour(14, 1);
  model.clearScreen();
  model.printText("Hello");
  display.update(model, true);
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
  ASSERT_EQ(out.writes.size(), 1u);

  model.moveCursor(10, 40);
  model.printText("X");
  display.update(model, true);
  ASSERT_EQ(out.writes.size(), 2u);
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
  // One cell in the colours already set, a cursor move there and back: a handful of bytes.
  EXPECT_LT(out.writes[1].size(), 40u) << out.writes[1];
  EXPECT_NE(out.writes[1].find("\x1b[10;40HX"), std::string::npos);

  display.update(model, true);  // nothing new
  EXPECT_EQ(out.writes.size(), 2u);
}

// From a known place the cursor goes by rows and columns when that is shorter than the absolute
// move, and the terminal ends up showing the model all the same.
TEST_F(DisplayTest, NearbyCellsAreReachedByRelativeMoves) {
  TerminalDisplay display(out, options(), nullptr, clock.clock());
  display.update(model, true);
  model.moveCursor(12, 40);
  model.printText("A");  // the cursor is shown after each letter
  display.update(model, true);
  const struct {
    int row, column;
    const char* move;
  } cases[] = {{10, 41, "\x1b[2AB"}, {22, 42, "\x1b[12BC"}, {22, 41, "\x1b[2DD"}, {21, 41, "\x1b[A\x1b[DE"}};
  for (const auto& c : cases) {
    model.moveCursor(c.row, c.column);
    model.printText(std::string(1, c.move[std::string_view(c.move).size() - 1]));
    display.update(model, true);
    EXPECT_NE(out.writes.back().find(c.move), std::string::npos) << out.writes.back();
  }
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
}

TEST_F(DisplayTest, LastCellIsWrittenWithAutowrapOffAndNothingScrolls) {
  TerminalDisplay display(out, options(), nullptr, clock.clock());
  display.update(model, true);
  model.moveCursor(25, 80);
  model.putChar('Z');
  model.moveCursor(1, 1);
  model.putChar('A');
  display.update(model, true);
  pump();
  EXPECT_FALSE(term.autowrap());
  EXPECT_NE(out.writes[0].find("\x1b[?7l"), std::string::npos);
  EXPECT_EQ(term.at(25, 80).ch, 'Z');
  EXPECT_EQ(term.at(1, 1).ch, 'A');
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
}

TEST_F(DisplayTest, ControlCharactersAndEscapeInTextShowAsGlyphs) {
  TerminalDisplay display(out, options(), nullptr, clock.clock());
  std::string every;
  for (int code = 0; code < 256; ++code) every += static_cast<char>(code);
  model.printText(every);  // ESC [ 2 J and friends among them
  display.update(model, true);
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
  const std::string sent = out.all();
  EXPECT_NE(sent.find("\xe2\x86\x90"), std::string::npos);  // 27 as its left arrow
  EXPECT_NE(sent.find("\xe2\x86\x92"), std::string::npos);  // 26 as its right arrow
  // Only the renderer's own controls: every ESC starts CSI, index or the saved cursor; carriage
  // returns and line feeds are moves; no other C0 byte is sent.
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const auto byte = static_cast<unsigned char>(sent[i]);
    if (byte == 0x1b) {
      ASSERT_LT(i + 1, sent.size());
      EXPECT_NE(std::string_view("[D78").find(sent[i + 1]), std::string_view::npos) << "at " << i;
    } else if (byte != '\r' && byte != '\n') {
      EXPECT_FALSE(byte < 0x20 || byte == 0x7f) << "raw byte " << int(byte) << " at " << i;
    }
  }
}

TEST_F(DisplayTest, EveryGlyphIsOneCharacterAndNoneRepeats) {
  std::set<std::string> seen;
  for (int code = 1; code < 255; ++code) {
    const std::string glyph(terminal::glyphUtf8(static_cast<std::uint8_t>(code)));
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code;
    // One code point: the first byte tells the length.
    const auto lead = static_cast<unsigned char>(glyph[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : 2;
    EXPECT_EQ(glyph.size(), length) << "code " << code;
    if (code < 128) continue;
    // The upper half is typed back as the same code.
    char32_t cp = length == 2 ? lead & 0x1F : lead & 0x0F;
    for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (glyph[i] & 0x3F);
    EXPECT_EQ(terminal::codeForCharacter(cp), code);
  }
}

struct ColourCase {
  int fg, bg;
  ColourMode mode;
  const char* sequence;  // expected within the SGR of the first cell
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << c.fg << " on " << c.bg << (c.mode == ColourMode::TrueColour ? " in 24-bit" : " in 16");
}

class ColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, PairIsSentAsExpected) {
  const ColourCase& c = GetParam();
  std::string out;
  terminal::appendAttributes(out, std::nullopt, readout::Cell{'x', static_cast<std::uint8_t>(c.fg),
                                                              static_cast<std::uint8_t>(c.bg)},
                             c.mode);
  EXPECT_EQ(out, c.sequence);
}

INSTANTIATE_TEST_SUITE_P(
    Palette, ColourTest,
    ::testing::Values(
        ColourCase{14, 1, ColourMode::Sixteen, "\x1b[0;93;44m"},  // yellow on blue
        ColourCase{6, 0, ColourMode::Sixteen, "\x1b[0;33;40m"},   // brown as the dim yellow
        ColourCase{8, 7, ColourMode::Sixteen, "\x1b[0;90;47m"},   // dark grey on light grey
        ColourCase{9, 4, ColourMode::Sixteen, "\x1b[0;94;41m"},   // light blue on red
        ColourCase{30, 0, ColourMode::Sixteen, "\x1b[0;5;93;40m"},  // blinking yellow
        ColourCase{31, 4, ColourMode::Sixteen, "\x1b[0;5;97;41m"},
        ColourCase{14, 6, ColourMode::TrueColour, "\x1b[0;38;2;255;255;85;48;2;170;85;0m"},
        ColourCase{7, 0, ColourMode::TrueColour, "\x1b[0;38;2;170;170;170;48;2;0;0;0m"},
        ColourCase{24, 1, ColourMode::TrueColour, "\x1b[0;5;38;2;85;85;85;48;2;0;0;170m"},
        // 256 colours: the PC's brown, not the terminal's own colour 3
        ColourCase{14, 6, ColourMode::Palette256, "\x1b[0;38;5;227;48;5;130m"},
        ColourCase{7, 0, ColourMode::Palette256, "\x1b[0;38;5;248;48;5;16m"},
        ColourCase{25, 1, ColourMode::Palette256, "\x1b[0;5;38;5;63;48;5;19m"}));

TEST(ColourModeTest, The256ColourEntriesAreTheNearestOfThePalettesFixedPart) {
  for (int colour = 0; colour < 16; ++colour)
    EXPECT_EQ(terminal::nearestPaletteEntry(kTextRgb[colour]), kText256[colour]) << colour;
}

TEST(ColourModeTest, TrueColourOnlyWhenTheTerminalSaysSo) {
  EXPECT_EQ(terminal::colourModeFor("truecolor"), ColourMode::TrueColour);
  EXPECT_EQ(terminal::colourModeFor("24bit"), ColourMode::TrueColour);
  EXPECT_EQ(terminal::colourModeFor(nullptr), ColourMode::Sixteen);
  EXPECT_EQ(terminal::colourModeFor(""), ColourMode::Sixteen);
  EXPECT_EQ(terminal::colourModeFor(nullptr, 256), ColourMode::Palette256);
  EXPECT_EQ(terminal::colourModeFor("truecolor", 256), ColourMode::TrueColour);
}

// What each terminal's terminfo entry gives (and GNU screen's, whose scroll control it ignores).
TEST(ColourModeTest, EachTerminalGetsTheFormsItHas) {
  struct Case {
    const char* term;
    ColourMode colours;
    bool scrollByIndex, backColourErase, eraseCharacters;
  };
  const Case cases[] = {
      // TERM=xterm (8 colours) still gets the bright foregrounds as 90-97.
      {"xterm", ColourMode::Sixteen, false, true, true},
      {"xterm-256color", ColourMode::Palette256, false, true, true},
      {"linux", ColourMode::Sixteen, true, true, true},
      {"screen", ColourMode::Sixteen, true, false, false},
      {"screen-256color", ColourMode::Palette256, true, false, false},
      {"vt100", ColourMode::Sixteen, true, false, false},
      {"no-such-terminal", ColourMode::Sixteen, true, false, false},
      {"", ColourMode::Sixteen, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const DisplayOptions o = terminal::displayOptionsFor(nullptr, c.term);
    EXPECT_EQ(o.render.colours, c.colours);
    EXPECT_EQ(o.render.scrollByIndex, c.scrollByIndex);
    EXPECT_EQ(o.render.backColourErase, c.backColourErase);
    EXPECT_EQ(o.render.eraseCharacters, c.eraseCharacters);
  }
  EXPECT_TRUE(terminal::displayOptionsFor(nullptr, nullptr).render.scrollByIndex);
}

TEST_F(DisplayTest, ChangedColoursOnlySendTheirDifference) {
  TerminalDisplay display(out, options(), nullptr, clock.clock());
  model.setColour(14, 1);
  model.clearScreen();
  display.update(model, true);
  model.setColour(11, 1);
  model.printText("B");
  model.setColour(14, 1);
  model.printText(" C");
  display.update(model, true);
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
  // Only the foreground changes: no reset, no background.
  EXPECT_NE(out.writes[1].find("\x1b[96mB"), std::string::npos) << out.writes[1];
  EXPECT_NE(out.writes[1].find("\x1b[93mC"), std::string::npos) << out.writes[1];
  EXPECT_EQ(out.writes[1].find("\x1b[0"), std::string::npos) << out.writes[1];
}

TEST_F(DisplayTest, ScrolledTextAreaIsScrolledOnTheTerminalNotRedrawn) {
  TerminalDisplay display(out, options(), nullptr, clock.clock());
  model.setColour(14, 1);
  model.clearScreen();
  model.moveCursor(25, 1);
  model.setColour(9, 0);
  model.printText(" Hit X to exit");
  model.setColour(14, 1);
  model.moveCursor(1, 1);
  for (int i = 0; i < 24; ++i) model.printLine("line " + std::to_string(i) + std::string(60, static_cast<char>('a' + i % 26)));
  display.update(model, true);
  pump();
  ASSERT_TRUE(showsModel(term, model, ColourMode::Sixteen));

  model.printText("new");
  model.lineEnd();  // one more scroll
  display.update(model, true);
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
  const std::string& scroll = out.writes.back();
  // The margins were set on the text area with the first frame; a scroll is the scroll alone.
  EXPECT_NE(out.writes.front().find("\x1b[1;24r"), std::string::npos);
  EXPECT_NE(scroll.find("\x1b[1S"), std::string::npos);
  EXPECT_EQ(scroll.find('r'), std::string::npos) << scroll;
  // One new row (80 cells) and the moves around it; nowhere near a redraw of 24 rows.
  EXPECT_LT(scroll.size(), 200u);

  // Several scrolls since the last update: one terminal scroll by that many rows.
  for (int i = 0; i < 5; ++i) model.printLine("more " + std::to_string(i));
  display.update(model, true);
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
  EXPECT_NE(out.writes.back().find("\x1b[5S"), std::string::npos);
  EXPECT_EQ(term.at(25, 2).ch, 'H');  // the footer stays
}

TEST_F(DisplayTest, ScrollByIndexForTerminalsWithoutScrollUp) {
  DisplayOptions o = options();
  o.render.scrollByIndex = true;
  TerminalDisplay display(out, o, nullptr, clock.clock());
  for (int i = 0; i < 30; ++i) model.printLine("row " + std::to_string(i));
  display.update(model, true);
  model.printLine("one");
  model.printLine("two");
  display.update(model, true);
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
  EXPECT_NE(out.writes.back().find("\x1b[24;1H\x1b" "D\x1b" "D"), std::string::npos);
}

TEST_F(DisplayTest, RandomSessionsStayFaithfulInBothColourModes) {
  for (ColourMode mode : {ColourMode::Sixteen, ColourMode::TrueColour}) {
    RecordingOutput o;
    ScreenEmulator t;
    ScreenModel m;
    TerminalDisplay display(o, options(mode), nullptr, clock.clock());
    std::mt19937 random(7);
    for (int step = 0; step < 3000; ++step) {
      switch (random() % 9) {
        case 0: m.setColour(static_cast<int>(random() % 32), static_cast<int>(random() % 8)); break;
        case 1: m.moveCursor(static_cast<int>(1 + random() % 25), static_cast<int>(1 + random() % 80)); break;
        case 2: m.lineEnd(); break;
        case 3: if (random() % 50 == 0) m.clearScreen(); break;
        case 4: if (random() % 30 == 0) m.clearTextArea(); break;
        case 5: m.printSpaces(static_cast<int>(random() % 90)); break;
        default: {
          std::string text;
          for (std::size_t n = random() % 120; n > 0; --n) text += static_cast<char>(random() % 256);
          m.printText(text);
        }
      }
      if (random() % 3 == 0) {
        // Updates that are not urgent may be skipped; the urgent ones must show everything.
        clock.now += std::chrono::milliseconds(random() % 20);
        const bool urgent = random() % 3 == 0;
        display.update(m, urgent);
        for (const std::string& w : o.writes) {
          ASSERT_EQ(t.feed(w), "");
          ASSERT_EQ(t.flicker(), "") << "step " << step << ": " << w;
        }
        o.writes.clear();
        if (urgent) {
          ASSERT_TRUE(showsModel(t, m, mode)) << "step " << step << " mode " << int(mode);
        }
      }
    }
  }
}

// The bytes sent for each TERM replayed through a terminal that behaves as that one does: GNU
// screen ignores the scroll control and erases in its own colours, the Linux console has no
// scroll control, and a window 100 columns wide keeps its columns past 80 in its own colours.
TEST_F(DisplayTest, RandomSessionsShowTheScreenOnEveryKindOfTerminal) {
  struct Case {
    const char* term;
    terminal_test::TerminalTraits traits;
  };
  const Case cases[] = {
      {"screen", {.columns = 80, .scrollControl = false, .backColourErase = false}},
      {"vt100", {.columns = 80, .scrollControl = false, .backColourErase = false}},
      {"linux", {.columns = 80, .scrollControl = false, .backColourErase = true}},
      {"xterm-256color", {.columns = 100, .scrollControl = true, .backColourErase = true}},
      {"screen", {.columns = 100, .scrollControl = false, .backColourErase = false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.traits.columns) + " columns");
    const DisplayOptions o = terminal::displayOptionsFor(nullptr, c.term);
    RecordingOutput recorded;
    ScreenEmulator t(c.traits);
    ScreenModel m;
    TerminalDisplay display(recorded, o, nullptr, clock.clock());
    std::mt19937 random(11);
    for (int step = 0; step < 1500; ++step) {
      switch (random() % 8) {
        case 0: m.setColour(static_cast<int>(random() % 16), static_cast<int>(random() % 8)); break;
        case 1: m.moveCursor(static_cast<int>(1 + random() % 25), static_cast<int>(1 + random() % 80)); break;
        case 2: m.lineEnd(); break;
        case 3: if (random() % 40 == 0) m.clearScreen(); break;
        case 4: m.printSpaces(static_cast<int>(random() % 90)); break;
        default: m.printText(std::string(random() % 100, static_cast<char>('A' + random() % 26)));
      }
      if (random() % 4 != 0) continue;
      display.update(m, true);
      for (const std::string& w : recorded.writes) ASSERT_EQ(t.feed(w), "");
      recorded.writes.clear();
      ASSERT_TRUE(showsModel(t, m, o.render.colours)) << "step " << step;
      for (int row = 1; row <= ScreenModel::kRows; ++row)
        for (int column = ScreenModel::kCols + 1; column <= c.traits.columns; ++column)
          ASSERT_EQ(t.at(row, column), EmulatedCell{}) << "step " << step << " row " << row
                                                       << " column " << column;
    }
  }
}

TEST_F(DisplayTest, CursorShownAtTheModelsCursorOnlyWhenUrgent) {
  TerminalDisplay display(out, options(), nullptr, clock.clock());
  model.printText("abc");
  display.update(model, true);
  pump();
  EXPECT_TRUE(term.cursorVisible());
  EXPECT_EQ(term.row(), 1);
  EXPECT_EQ(term.column(), 4);

  clock.now += std::chrono::milliseconds(20);
  model.printText("d");
  display.update(model, false);  // output after the wait: held for one interval
  EXPECT_EQ(out.writes.size(), 1u);
  clock.now += std::chrono::milliseconds(20);
  model.printText("e");
  display.update(model, false);  // output going on: cursor hidden
  pump();
  EXPECT_FALSE(term.cursorVisible());
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));

  model.moveCursor(7, 80);
  model.putChar('!');  // pending at the end of row 7: the cursor stays on column 80
  display.update(model, true);
  pump();
  EXPECT_TRUE(term.cursorVisible());
  EXPECT_EQ(term.row(), 7);
  EXPECT_EQ(term.column(), 80);
}

// A typed letter as the entry screen answers it: the counter on row 1 goes up, the letter goes
// where the cursor waits, and the cursor moves on. One write: the letter first, with the cursor
// in view as typing shows it; the counter with the cursor hidden; then back by the saved cursor,
// which also brings back the letter's colours for the next letter.
TEST_F(DisplayTest, TypedLetterGoesOutInOneWriteWithTheCounterChangedUnseen) {
  const struct {
    ColourMode mode;
    std::size_t most;  // 21 bytes of letter, counter, moves and colours, 12 to hide and show
  } cases[] = {{ColourMode::Sixteen, 33}, {ColourMode::TrueColour, 57}};
  for (const auto& c : cases) {
    RecordingOutput o;
    ScreenEmulator t;
    ScreenModel m;
    TerminalDisplay display(o, options(c.mode), nullptr, clock.clock());
    m.setColour(14, 1);
    m.clearScreen();
    m.setColour(15, 4);
    m.moveCursor(1, 31);
    m.printText(" 5 ");
    m.setColour(14, 1);
    m.moveCursor(3, 6);
    m.printText("E");
    display.update(m, true);  // waiting for the sixth letter
    ASSERT_EQ(t.feed(o.writes.at(0)), "");
    for (int letter = 6; letter <= 12; ++letter) {
      clock.now += std::chrono::milliseconds(300);  // a person's pause
      m.setColour(15, 4);
      m.moveCursor(1, 31);
      m.printText(" " + std::to_string(letter) + " ");
      m.setColour(14, 1);
      m.moveCursor(3, letter + 1);
      display.update(m, false);  // the key's first output: held
      m.printText(std::string(1, static_cast<char>('A' + letter)));
      display.update(m, true);
      ASSERT_EQ(o.writes.size(), static_cast<std::size_t>(letter - 4)) << "letter " << letter;
      const std::string& sent = o.writes.back();
      EXPECT_EQ(sent[0], 'A' + letter) << sent;
      EXPECT_LE(sent.size(), c.most + (letter == 10 ? 2 : 0)) << sent;  // " 10 " takes a cell more
      ASSERT_EQ(t.feed(sent), "");
      EXPECT_EQ(t.flicker(), "") << sent;
      EXPECT_TRUE(showsModel(t, m, c.mode)) << "letter " << letter;
      EXPECT_TRUE(t.cursorVisible());
      EXPECT_EQ(t.column(), letter + 2);
    }
  }
}

// A readout's row: letters in yellow with a few in light cyan. Setting a colour costs 18 bytes in
// 24-bit colour, so the yellow ones go first (in the colours already set) and the cyan ones after
// them: one colour change, not two for each cyan letter.
TEST_F(DisplayTest, RowOfTwoColoursIsWrittenColourByColour) {
  TerminalDisplay display(out, options(ColourMode::TrueColour), nullptr, clock.clock());
  model.setColour(14, 1);
  model.clearScreen();
  display.update(model, true);
  pump();
  model.moveCursor(5, 1);
  for (int i = 0; i < 40; ++i) {
    model.setColour(i % 9 == 4 ? 11 : 14, 1);
    model.printText(std::string(1, static_cast<char>('a' + i % 26)) + " ");
  }
  display.update(model, true);
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::TrueColour));
  const std::string& sent = out.writes.back();
  std::size_t colourChanges = 0;
  for (std::size_t at = sent.find("38;2;"); at != std::string::npos; at = sent.find("38;2;", at + 1)) ++colourChanges;
  EXPECT_EQ(colourChanges, 1u) << sent;
}

// The watch over the byte stream itself: a change off the cursor's own path with the cursor in
// view is caught, the same change with the cursor hidden is not.
TEST(ScreenEmulatorTest, FlickerIsACellChangedWithTheCursorInViewOffItsOwnPath) {
  const struct {
    const char* bytes;
    bool flickers;
  } cases[] = {
      {"AB", false},                              // typed on from the cursor's cell
      {"\x1b[5;5HX", true},                       // written elsewhere in view
      {"\x1b[?25l\x1b[5;5HX\x1b[H\x1b[?25h", false},  // the same, hidden
      {"A\x1b[DB", true},                          // back over a cell in view
      {"\x1b[1;24r\x1b[S\x1b[r", true},              // rows scrolled in view
      {"\x1b[K", false},                           // erased on from the cursor's cell
      {"\x1b[3C\x1b[K", true},                       // erased elsewhere in view
      {"\x1b[?25l\x1b[2J\x1b[?25h", false},
  };
  for (const auto& c : cases) {
    ScreenEmulator t;
    ASSERT_EQ(t.feed(c.bytes), "") << c.bytes;
    EXPECT_EQ(!t.flicker().empty(), c.flickers) << c.bytes << ": " << t.flicker();
  }
}

// The rest of a row gone blank is erased (3 bytes) instead of written blank by blank; the erase
// paints the current background, so the blanks' own background is set before it.
TEST_F(DisplayTest, BlanksToTheEndOfARowAreErasedInTheirBackground) {
  const struct {
    int bg;
    const char* sent;  // just before the erase
  } cases[] = {{1, "\x1b[5;10H"}, {4, "\x1b[5;10H\x1b[41m"}, {0, "\x1b[5;10H\x1b[40m"}};
  for (const auto& c : cases) {
    RecordingOutput o;
    ScreenEmulator t;
    ScreenModel m;
    TerminalDisplay display(o, options(), nullptr, clock.clock());
    m.setColour(14, 1);
    m.clearScreen();
    m.moveCursor(5, 1);
    m.printText(std::string(80, 'x'));
    m.moveCursor(6, 1);
    m.printText(std::string(80, 'y'));
    m.moveCursor(1, 1);
    display.update(m, true);
    m.setColour(14, c.bg);
    m.moveCursor(5, 10);
    m.printSpaces(71);
    m.moveCursor(6, 78);
    m.printSpaces(3);  // too few to be worth an erase
    m.moveCursor(1, 1);
    display.update(m, true);
    for (const std::string& w : o.writes) ASSERT_EQ(t.feed(w), "");
    EXPECT_EQ(t.flicker(), "");
    EXPECT_TRUE(showsModel(t, m, ColourMode::Sixteen)) << "background " << c.bg;
    const std::string& sent = o.writes.back();
    // An exact count of cells: a wider window's columns past 80 are left alone.
    EXPECT_NE(sent.find(std::string(c.sent) + "\x1b[71X"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("X"), sent.rfind("X")) << sent;  // row 6 written, not erased
    EXPECT_LT(sent.size(), 50u) << sent;

    // What the erase left is known: a letter in it later is the only change sent.
    m.moveCursor(5, 40);
    m.printText("z");
    display.update(m, true);
    ASSERT_EQ(t.feed(o.writes.back()), "");
    EXPECT_TRUE(showsModel(t, m, ColourMode::Sixteen));
    EXPECT_LT(o.writes.back().size(), 40u) << o.writes.back();
  }
}

TEST_F(DisplayTest, UpdatesThatAreNotUrgentAreSentAtMostSixtyTimesASecond) {
  TerminalDisplay display(out, options(), nullptr, clock.clock());
  model.clearScreen();
  display.update(model, false);
  EXPECT_TRUE(out.writes.empty());  // the first frame is due like any other: no blank frame
  model.printText("a");
  clock.now += std::chrono::milliseconds(17);
  display.update(model, false);
  EXPECT_EQ(out.writes.size(), 1u);
  for (int i = 0; i < 10; ++i) {
    clock.now += std::chrono::milliseconds(1);
    model.printText("b");
    display.update(model, false);
  }
  EXPECT_EQ(out.writes.size(), 1u);  // 10 ms: skipped
  clock.now += std::chrono::milliseconds(7);
  model.printText("c");
  display.update(model, false);  // 17 ms since the last: caught up with all of it
  ASSERT_EQ(out.writes.size(), 2u);
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));

  model.printText("d");
  display.update(model, true);  // urgent: at once
  EXPECT_EQ(out.writes.size(), 3u);
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
}

TEST_F(DisplayTest, BellGoesOutWithTheNextWrite) {
  TerminalDisplay display(out, options(), nullptr, clock.clock());
  display.update(model, true);
  display.bell();
  model.printText("Error...");
  display.update(model, false);  // within the interval, but a bell does not wait
  ASSERT_EQ(out.writes.size(), 2u);
  EXPECT_EQ(out.writes[1][0], '\a');
  pump();
  EXPECT_EQ(term.bells(), 1);

  display.bell();
  clock.now += std::chrono::milliseconds(1);
  display.update(model, false);  // nothing changed on the screen: the bell alone
  ASSERT_EQ(out.writes.size(), 3u);
  EXPECT_EQ(out.writes[2], "\a");
}

TEST_F(DisplayTest, ResumeRedrawsEverything) {
  TerminalDisplay display(out, options(), nullptr, clock.clock());
  model.setColour(14, 1);
  model.clearScreen();
  model.printText("kept");
  display.update(model, true);
  display.suspend();
  term = ScreenEmulator{};  // another program used the screen
  fed_ = out.writes.size();
  display.resume();
  pump();
  EXPECT_TRUE(showsModel(term, model, ColourMode::Sixteen));
  EXPECT_TRUE(term.cursorVisible());
}

}  // namespace
