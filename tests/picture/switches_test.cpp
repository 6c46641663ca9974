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

struct TailCase {
  const char* tail;
  std::int16_t bits;
  AdapterKind adapter;
  std::int16_t waitSeconds;
  bool keepGraphics;
  bool fade;
  bool keyEndsWait;
};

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
  EXPECT_EQ(viewer->state.keepGraphics, c.keepGraphics ? 0xFF : 0);
  EXPECT_EQ(viewer->state.fade, c.fade ? 0xFF : 0);
  EXPECT_EQ(viewer->state.keyEndsWait, c.keyEndsWait ? 0xFFFF : 0);
  EXPECT_EQ(machine.output, "");
  EXPECT_FALSE(machine.exitCode.has_value());
}

constexpr AdapterKind kNone = AdapterKind::None;

INSTANTIATE_TEST_SUITE_P(
    Tails, SwitchTable,
    ::testing::Values(
        TailCase{.tail = "", .bits = 8, .adapter = kNone, .waitSeconds = -1, .keepGraphics = false,
                 .fade = false, .keyEndsWait = false},
        TailCase{.tail = "     ", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /CGA", .bits = 8, .adapter = AdapterKind::Cga, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /vga", .bits = 8, .adapter = AdapterKind::Vga, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /Vga", .bits = 8, .adapter = AdapterKind::Vga, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /eGa", .bits = 1, .adapter = AdapterKind::Ega, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /her", .bits = 1, .adapter = AdapterKind::Hercules, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /PAR", .bits = 8, .adapter = AdapterKind::Paradise, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /PAR", .bits = 4, .adapter = AdapterKind::Vga, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /ATI", .bits = 5, .adapter = AdapterKind::Ati, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /TRI", .bits = 8, .adapter = AdapterKind::Trident8900, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /TNG", .bits = 8, .adapter = AdapterKind::Tseng4000, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /OAK", .bits = 8, .adapter = AdapterKind::Oak, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /OAK", .bits = 1, .adapter = AdapterKind::Vga, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /VSA", .bits = 8, .adapter = AdapterKind::Vesa, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /VSA", .bits = 4, .adapter = AdapterKind::Vga, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /PAR /VGA", .bits = 8, .adapter = AdapterKind::Vga, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /VGA /PAR", .bits = 8, .adapter = AdapterKind::Paradise,
                 .waitSeconds = -1, .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /CGA/FAD", .bits = 8, .adapter = AdapterKind::Cga, .waitSeconds = -1,
                 .keepGraphics = false, .fade = true, .keyEndsWait = false},
        TailCase{.tail = " /W5", .bits = 8, .adapter = kNone, .waitSeconds = 5,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /W05", .bits = 8, .adapter = kNone, .waitSeconds = 5,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /W99", .bits = 8, .adapter = kNone, .waitSeconds = 99,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /W00", .bits = 8, .adapter = kNone, .waitSeconds = 0,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /w7", .bits = 8, .adapter = kNone, .waitSeconds = 7,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /W123", .bits = 8, .adapter = kNone, .waitSeconds = 12,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /WAIT", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /W20 /WX", .bits = 8, .adapter = kNone, .waitSeconds = 20,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /W20 /W3", .bits = 8, .adapter = kNone, .waitSeconds = 3,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /W5/KEY", .bits = 8, .adapter = kNone, .waitSeconds = 5,
                 .keepGraphics = false, .fade = false,
                 .keyEndsWait = false},  // "/W5/" eats the slash
        TailCase{.tail = " /W5 /KEY", .bits = 8, .adapter = kNone, .waitSeconds = 5,
                 .keepGraphics = false, .fade = false, .keyEndsWait = true},
        TailCase{.tail = " /KEY", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = true},
        TailCase{.tail = " /DIS/FAD/KEY", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = true, .fade = true, .keyEndsWait = true},
        TailCase{.tail = " /DIS /DIS", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = true, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /?", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false,
                 .keyEndsWait = false},  // the "?" is inside the four
        TailCase{.tail = " /XYZ          /FAD", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = false, .fade = true, .keyEndsWait = false},
        TailCase{.tail = "CGA /FAD", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = false, .fade = true, .keyEndsWait = false},
        TailCase{.tail = " /\xE3GA", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        // A switch among the last three characters is still compared, then the scan ends.
        TailCase{.tail = " /W4", .bits = 8, .adapter = kNone, .waitSeconds = 4,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = " /W", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false},
        TailCase{.tail = "/CG", .bits = 8, .adapter = kNone, .waitSeconds = -1,
                 .keepGraphics = false, .fade = false, .keyEndsWait = false}));

TEST(Switches, SwitchInTheLastThreeCharactersReadsPastTheLength) {
  // The length byte says 3, yet the four characters "/W7x" after it are compared.
  RecordingMachine machine;
  machine.setCommandTail(" /W7");
  machine.memory[RecordingMachine::linear(machine.psp, 0x80)] = 3;
  auto viewer = picture::createViewer();
  viewer->header.bitsPerPixel = 8;
  picture::parseSwitches(machine, *viewer);
  EXPECT_EQ(viewer->state.waitSeconds, 7);
}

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
  ASSERT_TRUE(machine.exitCode.has_value());
  EXPECT_EQ(*machine.exitCode, 0);
  std::string expected;
  if (GetParam().help) expected += std::string(picture::kHelpText.substr(0, picture::kHelpText.size() - 1));
  expected += std::string(picture::kVersionNotice.substr(0, picture::kVersionNotice.size() - 1));
  EXPECT_EQ(machine.output, expected);
  // Switches after the ending one are never looked at.
  EXPECT_EQ(viewer->state.fade, 0);
}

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
    ASSERT_NE(end, std::string_view::npos);
    const std::string_view line = text.substr(0, end);
    EXPECT_EQ(line.substr(0, 7), "       ");
    EXPECT_NE(line[7], ' ');
    text.remove_prefix(end + 2);
    ++lines;
  }
  EXPECT_EQ(lines, 16);
  EXPECT_NE(picture::kHelpText.find("       Command line display overrides:\r\n"
                                    "       /CGA - CGA card\r\n"),
            std::string_view::npos);
  EXPECT_NE(picture::kHelpText.find("       /FAD - Fade in and out (VGA only)\r\n$"),
            std::string_view::npos);
}

TEST(SwitchTexts, VersionNoticeLines) {
  std::string_view text = picture::kVersionNotice;
  const std::size_t first = text.find("\r\n");
  const std::size_t second = text.find("\r\n", first + 2);
  ASSERT_NE(second, std::string_view::npos);
  EXPECT_EQ(text.substr(0, 65), "This is a self executing picture created by ImagoLithoCraft, from");
  EXPECT_TRUE(text.substr(0, second).ends_with("The version"));
  EXPECT_EQ(text.substr(second + 2), "number of the software in this picture is 1.5.\r\n$");
}

}  // namespace
}  // namespace picture_test
