// The viewer in 8086 code against the C++ viewer it mirrors: the same texts, and every number it
// names with the value the C++ viewer gives that name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "machine_services/bios_keyboard.h"
#include "machine_services/program_prefix.h"
#include "picture/display/ports.h"
#include "picture/dos_viewer/viewer_image.h"
#include "picture/records/adapter_kind.h"
#include "picture/records/image_layout.h"
#include "picture/records/picture_header.h"
#include "picture/records/screen_layout.h"
#include "picture/records/video_bios_numbers.h"
#include "picture/records/viewer_state.h"
#include "picture/switches.h"
#include "picture/wait.h"

namespace {

// Every symbol of nasm's map of the viewer, by name: its value's low 16 bits.
std::map<std::string, std::uint16_t> viewerSymbols() {
  // DOS_VIEWER_MAP is a path that the build has to define. A file that cannot be opened raises no
  // error here; it gives an empty map, which the caller has to check for.
  std::ifstream in(DOS_VIEWER_MAP);
  std::map<std::string, std::uint16_t> symbols;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, word, last;
    // Blank lines have no first word and are skipped before last is set.
    if (!(words >> first)) continue;
    // Starting with the first word makes a line of one word recognisable afterwards, since last is
    // then still equal to first.
    last = first;
    while (words >> word) last = word;
    // A symbol line starts with a number in upper-case hexadecimal and ends with the name.
    // Headings drop out because their first word contains some other character, as the V in Value
    // does. A number with no name after it drops out through the second condition. Columns between
    // the first and the last word are ignored.
    if (first.find_first_not_of("0123456789ABCDEF") != std::string::npos || last == first) continue;
    // Keeping the last four digits is the same as taking the value modulo 10000h: 0001A0F4 becomes
    // A0F4. Shorter numbers are used whole.
    const std::string low = first.size() > 4 ? first.substr(first.size() - 4) : first;
    // Four hexadecimal digits are at most FFFFh, so the cast loses nothing. If a name occurs more
    // than once, its last line wins.
    symbols[last] = static_cast<std::uint16_t>(std::stoul(low, nullptr, 16));
  }
  return symbols;
}

// Searches the whole binary image for each text, so the position does not matter but each byte of
// the text does, line ends included. A change to a message in the C++ viewer makes this fail until
// the assembler source has the same wording.
TEST(DosViewer, PrintsTheTextsOfTheCppViewer) {
  const std::span<const std::uint8_t> image = picture::dosViewerImage();
  // The view refers to the image without copying it, and takes an explicit length because the code
  // contains zero bytes that would otherwise end the string early.
  const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
  for (std::string_view text : {picture::kHelpText, picture::kVersionNotice,
                                picture::kNoAdapterMessage, picture::kUnsuitableAdapterMessage}) {
    // The text is added to the message because the loop would otherwise not show which of the four
    // is missing.
    EXPECT_NE(bytes.find(text), std::string_view::npos) << text;
  }
}

// Looks up each listed name in the assembler's map and compares it with the C++ constant. The
// check runs in one direction: a symbol of the assembler source that is not in the table goes
// unnoticed, so a newly shared constant needs an entry here as well.
TEST(DosViewer, NamesEveryNumberAsTheCppViewerDoes) {
  using namespace picture;
  struct Name {
    // The assembler has no C++ scopes, so the scope becomes a prefix with an underscore:
    // ports::kAttribute is looked up as ports_kAttribute. The spelling must match the map exactly,
    // including upper and lower case.
    const char* asmName;
    // 16 bits wide, like the values kept from the map. Brace initialisation refuses a constant
    // that does not fit, so a value that is too large fails to compile unless it is cast.
    std::uint16_t value;
  };
  // Adapter kinds are compared through modeNumber, so the assembler's ADAPTER names have to follow
  // the numbers that this function gives.
  const auto kind = [](AdapterKind k) { return modeNumber(k); };
  // Some C++ constants appear twice, and both entries are needed. kFunctionalityBuffer is checked
  // once against the assembler's constant of that name and once against functionality_buffer, the
  // place where the buffer really lies in the image. Code inserted before such a fixed point could
  // move the label while the constant stayed right, and the second entry would catch it. The same
  // holds for the tick handler and the two other buffers.
  const Name names[] = {
      {"kEntryTarget", kEntryTarget},
      {"kHeaderOffset", kHeaderOffset},
      {"kViewerOffset", kViewerOffset},
      {"kLastViewerOffset", kLastViewerOffset},
      {"kStackOffset", kStackOffset},
      {"kStoredDataOffset", kStoredDataOffset},
      {"kPrefixParagraphs", machine_services::kPrefixParagraphs},
      {"kMemoryTopField", machine_services::kMemoryTopField},
      {"kFunctionalityBuffer", kFunctionalityBuffer},
      {"kVbeInfoBuffer", kVbeInfoBuffer},
      {"kModeInfoBuffer", kModeInfoBuffer},
      {"kTickHandlerOffset", kTickHandlerOffset},
      {"header_dataOffset", kDataOffsetField},
      {"header_width", kWidthField},
      {"header_height", kHeightField},
      {"header_bytesPerRow", kBytesPerRowField},
      {"header_bitsPerPixel", kBitsPerPixelField},
      {"header_rowEncoding", kRowEncodingField},
      {"header_palette", kPaletteOffset},
      {"kPaletteBytes", kPaletteBytes},
      {"kPaletteEntryBytes", kPaletteEntryBytes},
      {"kRunLengthRows", static_cast<std::uint16_t>(kRunLengthRows)},
      {"ADAPTER_NONE", kind(AdapterKind::None)},
      {"ADAPTER_CGA", kind(AdapterKind::Cga)},
      {"ADAPTER_EGA", kind(AdapterKind::Ega)},
      {"ADAPTER_HERCULES", kind(AdapterKind::Hercules)},
      {"ADAPTER_VGA", kind(AdapterKind::Vga)},
      {"ADAPTER_TSENG4000", kind(AdapterKind::Tseng4000)},
      {"ADAPTER_OAK", kind(AdapterKind::Oak)},
      {"ADAPTER_TRIDENT8900", kind(AdapterKind::Trident8900)},
      {"ADAPTER_PARADISE", kind(AdapterKind::Paradise)},
      {"ADAPTER_ATI", kind(AdapterKind::Ati)},
      {"ADAPTER_VESA", kind(AdapterKind::Vesa)},
      {"kWaitForKey", static_cast<std::uint16_t>(kWaitForKey)},
      {"kNoBank", kNoBank},
      {"kRowTableWords", kRowTableWords},
      {"kMaxBankedRows", kMaxBankedRows},
      {"kRunMark", kRunMark},
      {"kRunCount", kRunCount},
      {"kUserTickVector", kUserTickVector},
      {"keyboard_kRead", machine_services::keyboard::kRead},
      {"keyboard_kCheck", machine_services::keyboard::kCheck},
      {"kTicksPerSecond", kTicksPerSecond},
      {"video_bios_kSetMode", video_bios::kSetMode},
      {"video_bios_kGetMode", video_bios::kGetMode},
      {"video_bios_kPalette", video_bios::kPalette},
      {"video_bios_kStateInformation", video_bios::kStateInformation},
      {"video_bios_kVesa", video_bios::kVesa},
      {"video_bios_kSetPaletteRegister", video_bios::kSetPaletteRegister},
      {"video_bios_kSetDacRegister", video_bios::kSetDacRegister},
      {"video_bios_kVesaControllerInformation", video_bios::kVesaControllerInformation},
      {"video_bios_kVesaModeInformation", video_bios::kVesaModeInformation},
      {"video_bios_kVesaSetMode", video_bios::kVesaSetMode},
      {"video_bios_kVesaWindow", video_bios::kVesaWindow},
      {"video_bios_kVesaOk", video_bios::kVesaOk},
      {"video_modes_kColourText", video_modes::kColourText},
      {"video_modes_kCga640x200x2", video_modes::kCga640x200x2},
      {"video_modes_kMonoText", video_modes::kMonoText},
      {"video_modes_kEga640x350x16", video_modes::kEga640x350x16},
      {"video_modes_kVga640x480x16", video_modes::kVga640x480x16},
      {"video_modes_kVga320x200x256", video_modes::kVga320x200x256},
      {"video_modes_kVesa640x480x256", video_modes::kVesa640x480x256},
      {"video_modes_kTseng640x480x256", video_modes::kTseng640x480x256},
      {"video_modes_kOak640x480x256", video_modes::kOak640x480x256},
      {"video_modes_kTrident640x480x256", video_modes::kTrident640x480x256},
      {"video_modes_kParadise640x480x256", video_modes::kParadise640x480x256},
      {"video_modes_kAti640x480x256", video_modes::kAti640x480x256},
      {"segments_kGraphics", segments::kGraphics},
      {"segments_kMonoText", segments::kMonoText},
      {"segments_kColourText", segments::kColourText},
      {"segments_kVideoRom", segments::kVideoRom},
      {"ports_kAttribute", ports::kAttribute},
      {"ports_kAttributeRead", ports::kAttributeRead},
      {"ports_kSequencerIndex", ports::kSequencerIndex},
      {"ports_kSequencerData", ports::kSequencerData},
      {"ports_kDacMask", ports::kDacMask},
      {"ports_kDacWriteIndex", ports::kDacWriteIndex},
      {"ports_kDacData", ports::kDacData},
      {"ports_kMiscRead", ports::kMiscRead},
      {"ports_kGraphicsIndex", ports::kGraphicsIndex},
      {"ports_kGraphicsData", ports::kGraphicsData},
      {"ports_kCrtcIndexMono", ports::kCrtcIndexMono},
      {"ports_kCrtcDataMono", ports::kCrtcDataMono},
      {"ports_kStatusMono", ports::kStatusMono},
      {"ports_kStatusColour", ports::kStatusColour},
      {"ports_kModeControlMono", ports::kModeControlMono},
      {"ports_kConfigurationSwitch", ports::kConfigurationSwitch},
      {"ports_kModeControlColour", ports::kModeControlColour},
      {"ports_kTsengSegmentSelect", ports::kTsengSegmentSelect},
      {"ports_kOakIndex", ports::kOakIndex},
      {"mono_mode_kGraphics", ports::mono_mode::kGraphics},
      {"mono_mode_kVideoOn", ports::mono_mode::kVideoOn},
      {"mono_mode_kBlink", ports::mono_mode::kBlink},
      {"mono_status_kVerticalSync", ports::mono_status::kVerticalSync},
      {"hercules_config_kTextOnly", ports::hercules_config::kTextOnly},
      {"hercules_config_kAllowGraphics", ports::hercules_config::kAllowGraphics},
      {"input_status_kVerticalRetrace", ports::input_status::kVerticalRetrace},
      {"misc_output_kColourPorts", ports::misc_output::kColourPorts},
      {"attr_index_kScreenOn", ports::attr_index::kScreenOn},
      {"tseng_key_kConfiguration", ports::tseng_key::kConfiguration},
      {"tseng_key_kModeControl", ports::tseng_key::kModeControl},
      {"paradise_lock_kUnlock", ports::paradise_lock::kUnlock},
      {"reg_kSeqMapMask", reg::kSeqMapMask},
      {"reg_kTridentVersion", reg::kTridentVersion},
      {"reg_kTridentModeControl1", reg::kTridentModeControl1},
      {"reg_kGcMiscellaneous", reg::kGcMiscellaneous},
      {"reg_kParadiseBankA", reg::kParadiseBankA},
      {"reg_kParadiseLock", reg::kParadiseLock},
      {"reg_kTsengAttrMiscellaneous", reg::kTsengAttrMiscellaneous},
      {"reg_kTsengCrtcExtendedStart", reg::kTsengCrtcExtendedStart},
      {"reg_kAtiBank", reg::kAtiBank},
      {"reg_kOakBank", reg::kOakBank},
      {"reg_kOakProbeIndex", reg::kOakProbeIndex},
      // The fixed points of the image, as the C++ viewer and the builder place them.
      {"functionality_buffer", kFunctionalityBuffer},
      {"vbe_info_buffer", kVbeInfoBuffer},
      {"mode_info_buffer", kModeInfoBuffer},
      {"start", kEntryTarget},
      {"tick_handler", kTickHandlerOffset},
  };
  // The map is read once, before the loop, rather than for each name.
  const auto symbols = viewerSymbols();
  // An empty map means that the file was not opened or held no symbol lines. Stopping here with
  // the path shown is clearer than a complaint about the first name in the table.
  ASSERT_FALSE(symbols.empty()) << DOS_VIEWER_MAP;
  for (const Name& name : names) {
    const auto found = symbols.find(name.asmName);
    // This has to be an ASSERT, because the next line dereferences the iterator. It also ends the
    // test at the first missing name, so names further down the table are not checked until that
    // one is present.
    ASSERT_NE(found, symbols.end()) << name.asmName;
    // A wrong value does not stop the loop, so one run reports each mismatch up to the end of the
    // table or the first missing name.
    EXPECT_EQ(found->second, name.value) << name.asmName;
  }
}

}  // namespace
