// The file's own 8086 viewer against the native one: for every machine, each picture and each
// switch set of the table runs under both, and the two must give the same trace of BIOS and DOS
// calls and port writes, the same screen at the moment of the wait and after every DAC load (so
// after every fade step), the same screen, mode and DAC at the end, the same text and exit code.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "pc/machine_table.h"
#include "picture/records/image_layout.h"
#include "picture/records/picture_header.h"
#include "tests/support/grey_picture.h"
#include "tests/viewers/viewer_run.h"
#include "tools/builder/plate_builder.h"

namespace viewers_test {
namespace {

constexpr std::size_t kMzHeaderParagraphsField = 8;

// A picture of one grey: every run-length row one run.
tools::GreyPicture flatPicture(int width, int height, std::uint8_t grey) {
  return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, grey)};
}

std::size_t imageStart(const std::vector<std::uint8_t>& file) {
  return static_cast<std::size_t>(file[kMzHeaderParagraphsField] |
                                  (file[kMzHeaderParagraphsField + 1] << 8)) * 16;
}

void patchWord(std::vector<std::uint8_t>& file, std::uint16_t field, std::int16_t value) {
  const std::size_t at = imageStart(file) + field;
  const auto word = static_cast<std::uint16_t>(value);
  file[at] = static_cast<std::uint8_t>(word & 0xFF);
  file[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::vector<std::uint8_t> build(const tools::GreyPicture& picture, int bits, bool runLength) {
  const tools::BuildResult built = tools::buildPictureProgram(picture, {bits, runLength});
  if (!built.ok) throw std::runtime_error("build: " + built.error);
  return built.file;
}

struct Picture {
  const char* name;
  std::function<std::vector<std::uint8_t>()> make;
};

Picture plain(const char* name, int width, int height, int bits, bool runLength = false) {
  return {name, [=] { return build(tools_test::detailedGreyPicture(width, height), bits, runLength); }};
}

// A header word set to `value` after the build.
Picture patched(const char* name, int width, int height, int bits, std::uint16_t field,
                std::int16_t value) {
  return {name, [=] {
            std::vector<std::uint8_t> file = build(tools_test::detailedGreyPicture(width, height), bits, true);
            patchWord(file, field, value);
            return file;
          }};
}

// The first row's run made as long as a code allows (63), far past the row's end.
Picture runPastRowEnd(const char* name, int bits) {
  return {name, [=] {
            std::vector<std::uint8_t> file = build(flatPicture(10, 40, 0x60), bits, true);
            file[imageStart(file) + picture::kRowsOffset] = 0xFF;
            return file;
          }};
}

const Picture kPictures[] = {
    plain("Bits1_640x200", 640, 200, 1),
    plain("Bits1_720x348_rle", 720, 348, 1, true),
    plain("Bits2_320x200", 320, 200, 2),
    plain("Bits2_640x350_rle", 640, 350, 2, true),
    plain("Bits3_640x480", 640, 480, 3),
    plain("Bits3_300x180_rle", 300, 180, 3, true),
    plain("Bits4_640x350", 640, 350, 4),
    plain("Bits4_640x480_rle", 640, 480, 4, true),
    plain("Bits8_320x200", 320, 200, 8),
    plain("Bits8_320x200_rle", 320, 200, 8, true),
    plain("Bits8_640x480", 640, 480, 8),
    plain("Bits8_640x480_rle", 640, 480, 8, true),
    // Wider and taller than any screen.
    plain("Bits8_760x520", 760, 520, 8),
    plain("Bits4_900x600_rle", 900, 600, 4, true),
    plain("Bits1_1200x500", 1200, 500, 1),
    // 640 x 480 rows cross a 64 KB bank inside a row at offsets that move with the picture's
    // width (it is centred) and the row.
    plain("Bits8_601x480", 601, 480, 8),
    plain("Bits8_333x479_rle", 333, 479, 8, true),
    plain("Bits8_640x203", 640, 203, 8),
    runPastRowEnd("Bits8_run_past_row_end", 8),
    runPastRowEnd("Bits1_run_past_row_end", 1),
    runPastRowEnd("Bits4_run_past_row_end", 4),
    // Header words at their signed limits.
    patched("Width_32767", 40, 30, 8, picture::kWidthField, 32767),
    patched("Height_32767", 40, 30, 8, picture::kHeightField, 32767),
    patched("Width_minus_1", 40, 30, 8, picture::kWidthField, -1),
    patched("Height_minus_32768", 40, 30, 8, picture::kHeightField, -32768),
    patched("BytesPerRow_minus_2", 40, 30, 4, picture::kBytesPerRowField, -2),
    patched("BytesPerRow_32767", 40, 30, 8, picture::kBytesPerRowField, 32767),
    patched("Bits_32767", 40, 30, 8, picture::kBitsPerPixelField, 32767),
    patched("Bits_minus_1", 40, 30, 8, picture::kBitsPerPixelField, -1),
    patched("Encoding_minus_32768", 40, 30, 8, picture::kRowEncodingField, -32768),
};

struct Switches {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<Key> keys;
};

constexpr Key kKeyA{'a', 0x1E};

const Switches kSwitchSets[] = {
    {"none", {}, {}},  // the key wait, ended by the closed keyboard's Escape
    {"key", {}, {kKeyA}},
    {"FAD_W00", {"/FAD", "/W00"}, {}},
    {"DIS", {"/DIS"}, {kKeyA}},
    {"DIS_W00", {"/DIS", "/W00"}, {}},
    {"FAD", {"/FAD"}, {kKeyA}},
    {"FAD_DIS_W00", {"/FAD", "/DIS", "/W00"}, {}},
    {"FAD_W01", {"/FAD", "/W01"}, {}},
    {"W01", {"/W01"}, {}},
    {"W05_KEY", {"/W05", "/KEY"}, {kKeyA}},
    {"W99_KEY", {"/w99", "/key"}, {kKeyA}},
    {"VER", {"/VER"}, {}},
    {"help", {"?"}, {}},
    {"VER_CGA", {"/VER", "/CGA"}, {}},
    {"unknown_XYZ", {"/XYZ", "/W00"}, {}},
    {"W_without_digits", {"/WX"}, {kKeyA}},
    {"W_one_digit", {"/W1"}, {}},
    {"CGA", {"/CGA", "/W00"}, {}},
    {"EGA", {"/EGA", "/W00"}, {}},
    {"VGA", {"/VGA", "/W00"}, {}},
    {"HER", {"/HER", "/W00"}, {}},
    {"PAR", {"/PAR", "/W00"}, {}},
    {"OAK", {"/OAK", "/W00"}, {}},
    {"ATI", {"/ATI", "/W00"}, {}},
    {"TRI", {"/TRI", "/W00"}, {}},
    {"TNG", {"/TNG", "/W00"}, {}},
    {"VSA", {"/VSA", "/W00"}, {}},
};
// The switch sets run with these pictures; the pictures with this switch set (not in the table).
const char* const kSwitchPictures[] = {"Bits8_320x200", "Bits1_640x200", "Bits4_640x350"};
const Switches kPictureSwitches{"W00", {"/W00"}, {}};

struct Case {
  pc::MachineKind machine;
  const Picture* picture;
  const Switches* switches;
};

const Picture& pictureNamed(const char* name) {
  for (const Picture& picture : kPictures) {
    if (std::strcmp(picture.name, name) == 0) return picture;
  }
  throw std::logic_error(name);
}

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const pc::MachineRow& row : pc::machineTable()) {
    for (const Picture& picture : kPictures) cases.push_back({row.kind, &picture, &kPictureSwitches});
    for (const Switches& switches : kSwitchSets) {
      for (const char* name : kSwitchPictures) cases.push_back({row.kind, &pictureNamed(name), &switches});
    }
  }
  return cases;
}

std::string caseName(const Case& c) {
  std::string name = std::string(pc::machineKindName(c.machine)) + "_" + c.picture->name + "_" +
                     c.switches->name;
  for (char& ch : name) {
    if (ch == '-') ch = '_';
  }
  return name;
}

void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

std::string firstDifference(const std::vector<pc::MachineEvent>& native,
                            const std::vector<pc::MachineEvent>& code) {
  const std::size_t common = std::min(native.size(), code.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (native[i] == code[i]) continue;
    return "entry " + std::to_string(i) + ": native " + describe(native[i]) + ", 8086 " +
           describe(code[i]);
  }
  if (native.size() == code.size()) return {};
  const bool nativeLonger = native.size() > code.size();
  return "entry " + std::to_string(common) + ": " + (nativeLonger ? "native " : "8086 ") +
         describe(nativeLonger ? native[common] : code[common]) + ", the other has ended";
}

// A program that polls the clock or the keyboard does so as many times as its emulated time
// allows, and the two viewers spend emulated time differently (the native one by the services'
// costs, the 8086 one by its instructions' cycles): a run of one poll repeated counts once.
bool isPoll(const pc::MachineEvent& event) {
  const auto function = static_cast<std::uint8_t>(event.in.ax >> 8);
  return (event.kind == pc::MachineEvent::Kind::TimeOfDay && function == 0x00) ||
         (event.kind == pc::MachineEvent::Kind::Keyboard && (function == 0x01 || function == 0x11));
}

std::vector<pc::MachineEvent> withoutRepeatedPolls(const std::vector<pc::MachineEvent>& trace) {
  std::vector<pc::MachineEvent> kept;
  for (const pc::MachineEvent& event : trace) {
    if (isPoll(event) && !kept.empty() && kept.back() == event) continue;
    kept.push_back(event);
  }
  return kept;
}

// A text screen as it stands, without the blink phases, which follow emulated time.
std::string differenceInText(const pc::TextScreen& native, const pc::TextScreen& code) {
  if (native.columns != code.columns || native.rows != code.rows) return "the text sizes differ";
  if (!(native.cursor == code.cursor)) return "the cursors differ";
  for (std::size_t i = 0; i < native.cells.size(); ++i) {
    if (!(native.cells[i] == code.cells[i])) return "text cell " + std::to_string(i) + " differs";
  }
  return {};
}

class EightySixViewer : public testing::TestWithParam<Case> {};

TEST_P(EightySixViewer, DoesWhatTheNativeViewerDoes) {
  const Case& c = GetParam();
  const std::vector<std::uint8_t> file = c.picture->make();
  RunRequest request;
  request.machine = c.machine;
  request.file = file;
  request.arguments = c.switches->arguments;
  request.keys = c.switches->keys;
  const ViewerRun native = runViewer(ViewerKind::Native, request);
  const ViewerRun code = runViewer(ViewerKind::Code8086, request);

  ASSERT_EQ(code.fault, "");
  EXPECT_EQ(firstDifference(withoutRepeatedPolls(native.trace), withoutRepeatedPolls(code.trace)), "");
  EXPECT_EQ(code.exitCode, native.exitCode);
  EXPECT_EQ(code.output, native.output);
  EXPECT_TRUE(code.atWait == native.atWait) << "the screens at the wait differ";
  ASSERT_EQ(code.afterDacLoads.size(), native.afterDacLoads.size());
  for (std::size_t i = 0; i < native.afterDacLoads.size(); ++i) {
    EXPECT_TRUE(code.afterDacLoads[i] == native.afterDacLoads[i])
        << "the screens after DAC load " << i << " differ";
  }
  if (native.finalText && code.finalText) {
    EXPECT_EQ(differenceInText(*native.finalText, *code.finalText), "");
  } else {
    EXPECT_TRUE(sealOf(code.finalFrame) == sealOf(native.finalFrame)) << "the last screens differ";
  }
  EXPECT_EQ(code.mode, native.mode);
  EXPECT_TRUE(code.dac == native.dac) << "the DACs differ";
  EXPECT_TRUE(code.workingPalette == native.workingPalette) << "the working palettes differ";
}

INSTANTIATE_TEST_SUITE_P(Table, EightySixViewer, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& row) { return caseName(row.param); });

}  // namespace
}  // namespace viewers_test
