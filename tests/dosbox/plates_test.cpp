// The picture programs in DOSBox and on our PC of the same kind, file for file and switch for
// switch: the same mode, the same pixels and DAC when they end with "/W00 /DIS", and the same text
// and exit code for "?" and "/VER".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "tests/dosbox/display_dump.h"
#include "tests/dosbox/dosbox_session.h"
#include "tests/dosbox/same_display.h"
#include "tests/support/grey_picture.h"
#include "tests/support/run_program.h"
#include "tests/viewers/viewer_run.h"
#include "tools/builder/plate_builder.h"

namespace dosbox_test {
namespace {

using viewers_test::ViewerKind;
using viewers_test::ViewerRun;

struct Machine {
  const char* dosbox;  // DOSBox's machine type
  pc::MachineKind ours;
  int width;           // the picture that fills its screen
  int height;
  // DOSBox's colour and Hercules cards leave ordinary memory at A000h, where a PC of the time had
  // none, so the viewer's first probe finds an EGA there: the card's switch stands for the
  // detection on both PCs.
  const char* cardSwitch = "";
};

// DOSBox's machine types and ours of the same kind.
const Machine kMachines[] = {
    {.dosbox = "vgaonly", .ours = pc::MachineKind::Vga, .width = 320, .height = 200},
    {.dosbox = "svga_et4000", .ours = pc::MachineKind::Tseng, .width = 640, .height = 480},
    {.dosbox = "svga_paradise", .ours = pc::MachineKind::Paradise, .width = 640, .height = 480},
    {.dosbox = "vesa_nolfb", .ours = pc::MachineKind::Vesa, .width = 640, .height = 480},
    {.dosbox = "ega", .ours = pc::MachineKind::Ega, .width = 640, .height = 350},
    {.dosbox = "cga", .ours = pc::MachineKind::Cga, .width = 640, .height = 200, .cardSwitch = "/CGA "},
    {.dosbox = "hercules", .ours = pc::MachineKind::Hercules, .width = 720, .height = 348,
     .cardSwitch = "/HER "},
};

// The build's own NAME.EXE (bits 0), or a picture of that depth the size of the machine's screen.
struct Program {
  const char* name;
  int bits;
};
const Program kPlate1{"PLATE1", 0};
const Program kPrograms[] = {kPlate1,      {"PLATE2", 0}, {"Bits1", 1}, {"Bits2", 2},
                             {"Bits3", 3}, {"Bits4", 4},  {"Bits8", 8}};

struct Case {
  const Machine* machine;
  const Program* program;
  std::string switches;
};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const Machine& machine : kMachines) {
    for (const Program& program : kPrograms) {
      cases.push_back({&machine, &program, std::string(machine.cardSwitch) + "/W00 /DIS"});
    }
    cases.push_back({&machine, &kPlate1, "?"});
    cases.push_back({&machine, &kPlate1, "/VER"});
  }
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.program->name << " " << c.switches << " on " << c.machine->dosbox;
}

std::vector<std::uint8_t> programFile(const Case& c) {
  if (c.program->bits == 0) {
    const std::vector<unsigned char> bytes =
        tools_test::readAll(tools_test::binPath(std::string(c.program->name) + ".EXE"));
    return {bytes.begin(), bytes.end()};
  }
  const tools::BuildResult built = tools::buildPictureProgram(
      tools_test::detailedGreyPicture(c.machine->width, c.machine->height), {.bitsPerPixel = c.program->bits});
  EXPECT_TRUE(built.ok) << built.error;
  return built.file;
}

std::vector<std::string> splitSwitches(const std::string& switches) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < switches.size()) {
    const std::size_t end = std::min(switches.find(' ', at), switches.size());
    if (end > at) words.push_back(switches.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

class PlatesInDosbox : public testing::TestWithParam<Case> {};

TEST_P(PlatesInDosbox, ShowAndSayWhatOurPcDoes) {
  const Case& c = GetParam();
  const std::vector<std::uint8_t> file = programFile(c);
  const std::string name = "PICTURE.EXE";

  const DosboxSession session = runInDosbox(
      c.machine->dosbox, {{name, file}, dosProgram("DUMP.COM")},
      runAndDump("PICTURE " + c.switches));
  ASSERT_TRUE(session.ended) << session.log;
  ASSERT_TRUE(session.files.contains("DUMP.DAT")) << session.log;
  const std::optional<DisplayDump> dump = parseDump(session.files.at("DUMP.DAT"));
  ASSERT_TRUE(dump.has_value());

  viewers_test::RunRequest request;
  request.machine = c.machine->ours;
  request.file = file;
  request.fileName = name;
  request.arguments = splitSwitches(c.switches);
  const ViewerRun ours = viewers_test::runViewer(ViewerKind::Code8086, request);
  ASSERT_TRUE(ours.fault.empty()) << ours.fault;

  EXPECT_EQ(outputText(session), ours.output);
  EXPECT_EQ(exitCode(session), ours.exitCode);
  expectSameDisplay(*dump, ours, c.machine->ours);
}

INSTANTIATE_TEST_SUITE_P(Programs, PlatesInDosbox, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& row) {
                           std::string name = std::string(row.param.machine->dosbox) + "_" +
                                              row.param.program->name + "_";
                           for (char s : row.param.switches) {
                             if (std::isalnum(static_cast<unsigned char>(s))) name += s;
                             if (s == '?') name += "Help";
                           }
                           return name;
                         });

}  // namespace
}  // namespace dosbox_test
