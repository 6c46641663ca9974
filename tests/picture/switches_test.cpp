/*
 * Checks how the DOS command tail becomes the viewer's run state, and the wording and layout of
 * the texts that some switches print. The parsing tests put a tail into a RecordingMachine, give a
 * new viewer a picture depth, call parseSwitches and then look at viewer->state, the machine's
 * output and its exit code. The depth has to be set before the call, because the adapter chosen
 * for a switch can depend on it. A tail either leaves the program running with its state set, or
 * prints and ends it with code 0. The last tests read the text constants directly and need no
 * machine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "picture/switches.h"
#include "picture/viewer.h"
#include "recording_machine.h"

namespace picture_test {
namespace {

using picture::AdapterKind;
using picture::SwitchOutcome;

// A row names only what differs from a run of no switches over an 8-bit picture.
struct TailCase {
  // The tail as DOS stores it, so most rows begin with the blank that follows the program's name.
  const char* tail;
  // The picture's depth can change the result: /PAR gives Paradise at 8 bits but Vga at 4.
  std::int16_t bits = 8;
  AdapterKind adapter = AdapterKind::None;
  // -1 means that no wait was given, which differs from the 0 that /W00 sets.
  std::int16_t waitSeconds = -1;
  bool keepGraphics = false;
  bool fade = false;
  bool keyEndsWait = false;
};

// GoogleTest finds this overload by the argument's type; the quotes keep an empty tail and one of
// blanks apart in a failure message.
void PrintTo(const TailCase& c, std::ostream* os) { *os << '"' << c.tail << '"'; }

class SwitchTable : public ::testing::TestWithParam<TailCase> {};

TEST_P(SwitchTable, SetsTheRunState) {
  const TailCase& c = GetParam();
  RecordingMachine machine;
  machine.setCommandTail(c.tail);
  auto viewer = picture::createViewer();
  viewer->header.bitsPerPixel = c.bits;
  viewer->state.adapter = AdapterKind::Cga;  // the parser starts from None itself

  EXPECT_EQ(picture::parseSwitches(machine, *viewer), SwitchOutcome::Continue);
  EXPECT_EQ(viewer->state.adapter, c.adapter);
  EXPECT_EQ(viewer->state.waitSeconds, c.waitSeconds);
  // The flags are compared with their exact stored values, not just as true or false: keepGraphics
  // and fade become 0xFF, keyEndsWait 0xFFFF.
  EXPECT_EQ(viewer->state.keepGraphics, c.keepGraphics ? 0xFF : 0);
  EXPECT_EQ(viewer->state.fade, c.fade ? 0xFF : 0);
  EXPECT_EQ(viewer->state.keyEndsWait, c.keyEndsWait ? 0xFFFF : 0);
  EXPECT_EQ(machine.output, "");
  EXPECT_FALSE(machine.exitCode.has_value());
}

// Four characters are compared at a time, which explains several rows: "/W5/" takes the slash that
// /KEY would need, and "/W123" uses two digits and gives 12. A later adapter or a later valid wait
// replaces the earlier one, while "/WX" leaves the 20 from "/W20" in place. Letter case does not
// matter, but folding must not touch other bytes: E3h masked with 5Fh would be 43h, a "C", and
// "/\xE3GA" would wrongly select CGA.
INSTANTIATE_TEST_SUITE_P(
    Tails, SwitchTable,
    ::testing::Values(
        TailCase{.tail = ""},
        TailCase{.tail = "     "},
        TailCase{.tail = " /CGA", .adapter = AdapterKind::Cga},
        TailCase{.tail = " /vga", .adapter = AdapterKind::Vga},
        TailCase{.tail = " /Vga", .adapter = AdapterKind::Vga},
        TailCase{.tail = " /eGa", .bits = 1, .adapter = AdapterKind::Ega},
        TailCase{.tail = " /her", .bits = 1, .adapter = AdapterKind::Hercules},
        TailCase{.tail = " /PAR", .adapter = AdapterKind::Paradise},
        TailCase{.tail = " /PAR", .bits = 4, .adapter = AdapterKind::Vga},
        TailCase{.tail = " /ATI", .bits = 5, .adapter = AdapterKind::Ati},
        TailCase{.tail = " /TRI", .adapter = AdapterKind::Trident8900},
        TailCase{.tail = " /TNG", .adapter = AdapterKind::Tseng4000},
        TailCase{.tail = " /OAK", .adapter = AdapterKind::Oak},
        TailCase{.tail = " /OAK", .bits = 1, .adapter = AdapterKind::Vga},
        TailCase{.tail = " /VSA", .adapter = AdapterKind::Vesa},
        TailCase{.tail = " /VSA", .bits = 4, .adapter = AdapterKind::Vga},
        TailCase{.tail = " /PAR /VGA", .adapter = AdapterKind::Vga},
        TailCase{.tail = " /VGA /PAR", .adapter = AdapterKind::Paradise},
        TailCase{.tail = " /CGA/FAD", .adapter = AdapterKind::Cga, .fade = true},
        TailCase{.tail = " /W5", .waitSeconds = 5},
        TailCase{.tail = " /W05", .waitSeconds = 5},
        TailCase{.tail = " /W99", .waitSeconds = 99},
        TailCase{.tail = " /W00", .waitSeconds = 0},
        TailCase{.tail = " /w7", .waitSeconds = 7},
        TailCase{.tail = " /W123", .waitSeconds = 12},
        TailCase{.tail = " /WAIT"},
        TailCase{.tail = " /W20 /WX", .waitSeconds = 20},
        TailCase{.tail = " /W20 /W3", .waitSeconds = 3},
        TailCase{.tail = " /W5/KEY", .waitSeconds = 5},  // "/W5/" eats the slash
        TailCase{.tail = " /W5 /KEY", .waitSeconds = 5, .keyEndsWait = true},
        TailCase{.tail = " /KEY", .keyEndsWait = true},
        TailCase{.tail = " /DIS/FAD/KEY", .keepGraphics = true, .fade = true, .keyEndsWait = true},
        TailCase{.tail = " /DIS /DIS", .keepGraphics = true},
        TailCase{.tail = " /?"},  // the "?" is inside the four
        TailCase{.tail = " /XYZ          /FAD", .fade = true},
        TailCase{.tail = "CGA /FAD", .fade = true},
        TailCase{.tail = " /\xE3GA"},
        // A switch among the last three characters is still compared, then the scan ends.
        TailCase{.tail = " /W4", .waitSeconds = 4},
        TailCase{.tail = " /W"},
        TailCase{.tail = "/CG"}));

TEST(Switches, SwitchInTheLastThreeCharactersReadsPastTheLength) {
  // The length byte says 3, yet the four characters "/W7x" after it are compared.
  RecordingMachine machine;
  machine.setCommandTail(" /W7");
  // Offset 80h of the PSP holds the tail's length. It is lowered after the tail is stored: 3
  // covers the blank, "/" and "W", so the "7" lies just past the counted text and the expected
  // wait can only come from reading it there.
  machine.memory[RecordingMachine::linear(machine.psp, 0x80)] = 3;
  auto viewer = picture::createViewer();
  viewer->header.bitsPerPixel = 8;
  picture::parseSwitches(machine, *viewer);
  EXPECT_EQ(viewer->state.waitSeconds, 7);
}

// help is true for tails ended by "?", which print the help text before the version notice; /VER
// prints the notice alone.
struct EndingCase {
  const char* tail;
  bool help;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << '"' << c.tail << '"'; }

class EndingSwitches : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingSwitches, PrintAndEndWithZero) {
  RecordingMachine machine;
  machine.setCommandTail(GetParam().tail);
  auto viewer = picture::createViewer();
  viewer->header.bitsPerPixel = 8;
  EXPECT_EQ(picture::parseSwitches(machine, *viewer), SwitchOutcome::ProgramEnded);
  // This has to be an ASSERT, since the next line dereferences the optional.
  ASSERT_TRUE(machine.exitCode.has_value());
  EXPECT_EQ(*machine.exitCode, 0);
  std::string expected;
  // Both texts end in "$", the terminator of the DOS print-string call, which never reaches the
  // screen; size() - 1 leaves it out of the expected output.
  if (GetParam().help) expected += std::string(picture::kHelpText.substr(0, picture::kHelpText.size() - 1));
  expected += std::string(picture::kVersionNotice.substr(0, picture::kVersionNotice.size() - 1));
  EXPECT_EQ(machine.output, expected);
  // Switches after the ending one are never looked at.
  EXPECT_EQ(viewer->state.fade, 0);
}

// "?" ends the program without a slash and whatever follows it, as in "?VER", and also after a
// switch that was already taken, as in "/CGA ?".
INSTANTIATE_TEST_SUITE_P(Tails, EndingSwitches,
                         ::testing::Values(EndingCase{.tail = " /VER", .help = false},
                                           EndingCase{.tail = " /ver /FAD", .help = false},
                                           EndingCase{.tail = " /VER /CGA /FAD", .help = false},
                                           EndingCase{.tail = " ?", .help = true},
                                           EndingCase{.tail = "?", .help = true},
                                           EndingCase{.tail = " ?VER /FAD", .help = true},
                                           EndingCase{.tail = " /CGA ?", .help = true}));

TEST(SwitchTexts, HelpTextHasSixteenIndentedLines) {
  std::string_view text = picture::kHelpText;
  ASSERT_EQ(text.back(), '$');
  text.remove_suffix(1);
  int lines = 0;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    // Stopping here matters: with npos, end + 2 would wrap round to 1 and the loop would go on
    // with a meaningless remainder.
    ASSERT_NE(end, std::string_view::npos);
    const std::string_view line = text.substr(0, end);
    // Together with the next check this fixes the indent at exactly seven blanks.
    EXPECT_EQ(line.substr(0, 7), "       ");
    EXPECT_NE(line[7], ' ');
    text.remove_prefix(end + 2);
    ++lines;
  }
  EXPECT_EQ(lines, 16);
  // The two literals join into one string, so the /CGA line must follow the heading directly.
  EXPECT_NE(picture::kHelpText.find("       Command line display overrides:\r\n"
                                    "       /CGA - CGA card\r\n"),
            std::string_view::npos);
  // The "$" in the searched string ties /FAD to the very end of the text, so a switch added after
  // it fails here.
  EXPECT_NE(picture::kHelpText.find("       /FAD - Fade in and out (VGA only)\r\n$"),
            std::string_view::npos);
}

TEST(SwitchTexts, VersionNoticeLines) {
  std::string_view text = picture::kVersionNotice;
  const std::size_t first = text.find("\r\n");
  const std::size_t second = text.find("\r\n", first + 2);
  // This covers the first line end too: if there were none at all, the second search would also
  // return npos.
  ASSERT_NE(second, std::string_view::npos);
  EXPECT_EQ(text.substr(0, 65), "This is a self executing picture created by ImagoLithoCraft, from");
  EXPECT_TRUE(text.substr(0, second).ends_with("The version"));
  // Comparing the whole remainder, "$" included, proves that the notice has exactly three lines.
  EXPECT_EQ(text.substr(second + 2), "number of the software in this picture is 1.5.\r\n$");
}

// The screen of the time has 80 columns: no line of either text may wrap.
TEST(SwitchTexts, EveryLineFitsEightyColumns) {
  for (std::string_view text : {picture::kHelpText, picture::kVersionNotice}) {
    // Left in place, the "$" would remain after the last line as text without a line end and fail
    // the ASSERT below.
    text.remove_suffix(1);  // the "$"
    while (!text.empty()) {
      const std::size_t end = text.find("\r\n");
      ASSERT_NE(end, std::string_view::npos);
      // The text is cut after each line, so end, counted from the line's first character, is its
      // length without CR LF.
      EXPECT_LE(end, 80u) << text.substr(0, end);
      text.remove_prefix(end + 2);
    }
  }
}

}  // namespace
}  // namespace picture_test
