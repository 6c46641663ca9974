#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "picture/switches.h"
#include "picture/viewer.h"
#include "recording_machine.h"
#include "viewer_ptr.h"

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
  ViewerPtr viewer(picture::createViewer());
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
        TailCase{"", 8, kNone, -1, false, false, false},
        TailCase{"     ", 8, kNone, -1, false, false, false},
        TailCase{" /CGA", 8, AdapterKind::Cga, -1, false, false, false},
        TailCase{" /vga", 8, AdapterKind::Vga, -1, false, false, false},
        TailCase{" /Vga", 8, AdapterKind::Vga, -1, false, false, false},
        TailCase{" /eGa", 1, AdapterKind::Ega, -1, false, false, false},
        TailCase{" /her", 1, AdapterKind::Hercules, -1, false, false, false},
        TailCase{" /PAR", 8, AdapterKind::Paradise, -1, false, false, false},
        TailCase{" /PAR", 4, AdapterKind::Vga, -1, false, false, false},
        TailCase{" /ATI", 5, AdapterKind::Ati, -1, false, false, false},
        TailCase{" /TRI", 8, AdapterKind::Trident8900, -1, false, false, false},
        TailCase{" /TNG", 8, AdapterKind::Tseng4000, -1, false, false, false},
        TailCase{" /OAK", 8, AdapterKind::Oak, -1, false, false, false},
        TailCase{" /OAK", 1, AdapterKind::Vga, -1, false, false, false},
        TailCase{" /VSA", 8, AdapterKind::Vesa, -1, false, false, false},
        TailCase{" /VSA", 4, AdapterKind::Vga, -1, false, false, false},
        TailCase{" /PAR /VGA", 8, AdapterKind::Vga, -1, false, false, false},
        TailCase{" /VGA /PAR", 8, AdapterKind::Paradise, -1, false, false, false},
        TailCase{" /CGA/FAD", 8, AdapterKind::Cga, -1, false, true, false},
        TailCase{" /W5", 8, kNone, 5, false, false, false},
        TailCase{" /W05", 8, kNone, 5, false, false, false},
        TailCase{" /W99", 8, kNone, 99, false, false, false},
        TailCase{" /W00", 8, kNone, 0, false, false, false},
        TailCase{" /w7", 8, kNone, 7, false, false, false},
        TailCase{" /W123", 8, kNone, 12, false, false, false},
        TailCase{" /WAIT", 8, kNone, -1, false, false, false},
        TailCase{" /W20 /WX", 8, kNone, 20, false, false, false},
        TailCase{" /W20 /W3", 8, kNone, 3, false, false, false},
        TailCase{" /W5/KEY", 8, kNone, 5, false, false, false},  // "/W5/" eats the slash
        TailCase{" /W5 /KEY", 8, kNone, 5, false, false, true},
        TailCase{" /KEY", 8, kNone, -1, false, false, true},
        TailCase{" /DIS/FAD/KEY", 8, kNone, -1, true, true, true},
        TailCase{" /DIS /DIS", 8, kNone, -1, true, false, false},
        TailCase{" /?", 8, kNone, -1, false, false, false},  // the "?" is inside the four
        TailCase{" /XYZ          /FAD", 8, kNone, -1, false, true, false},
        TailCase{"CGA /FAD", 8, kNone, -1, false, true, false},
        TailCase{" /\xE3GA", 8, kNone, -1, false, false, false},
        // A switch among the last three characters is still compared, then the scan ends.
        TailCase{" /W4", 8, kNone, 4, false, false, false},
        TailCase{" /W", 8, kNone, -1, false, false, false},
        TailCase{"/CG", 8, kNone, -1, false, false, false}));

TEST(Switches, SwitchInTheLastThreeCharactersReadsPastTheLength) {
  // The length byte says 3, yet the four characters "/W7x" after it are compared.
  RecordingMachine machine;
  machine.setCommandTail(" /W7");
  machine.memory[RecordingMachine::linear(machine.psp, 0x80)] = 3;
  ViewerPtr viewer(picture::createViewer());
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
  ViewerPtr viewer(picture::createViewer());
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
                         ::testing::Values(EndingCase{" /VER", false}, EndingCase{" /ver /FAD", false},
                                           EndingCase{" /VER /CGA /FAD", false},
                                           EndingCase{" ?", true}, EndingCase{"?", true},
                                           EndingCase{" ?VER /FAD", true},
                                           EndingCase{" /CGA ?", true}));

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
