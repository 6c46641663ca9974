// The viewer and the emulated PC name the hardware each on its own side; a name both use means the
// same port, register, bit, BIOS function, mode or segment on both. The compiler checks it when the
// tests are built.
#include "pc/adapters/ports.h"
#include "pc/adapters/trident.h"
#include "pc/adapters/video_bios_numbers.h"
#include "picture/display/ports.h"
#include "picture/records/video_bios_numbers.h"

namespace {

// The name is put behind both picture:: and pc::, so it must be spelled the same way on both
// sides, nested namespace included. SAME(ports::kDacMask) becomes
// static_assert(picture::ports::kDacMask == pc::ports::kDacMask, "ports::kDacMask"); the #name
// text makes a failed build say which constant disagrees.
#define SAME(name) static_assert(picture::name == pc::name, #name)

// A name can stand in this list only if both sides declare it as a compile-time constant; renaming
// or removing it on one side breaks the build just as a changed value does. The values are
// compared, not the types, so a byte and a word constant with equal values would pass.
SAME(ports::kAttribute);
SAME(ports::kAttributeRead);
SAME(ports::kSequencerIndex);
SAME(ports::kSequencerData);
SAME(ports::kDacMask);
SAME(ports::kDacWriteIndex);
SAME(ports::kDacData);
SAME(ports::kMiscRead);
SAME(ports::kGraphicsIndex);
SAME(ports::kGraphicsData);
SAME(ports::kCrtcIndexMono);
SAME(ports::kCrtcDataMono);
SAME(ports::kStatusMono);
SAME(ports::kStatusColour);
SAME(ports::kModeControlMono);
SAME(ports::kConfigurationSwitch);
SAME(ports::kModeControlColour);
SAME(ports::kTsengSegmentSelect);
SAME(ports::kOakIndex);
SAME(ports::mono_mode::kGraphics);
SAME(ports::mono_mode::kVideoOn);
SAME(ports::mono_mode::kBlink);
SAME(ports::mono_status::kVerticalSync);
SAME(ports::hercules_config::kTextOnly);
SAME(ports::hercules_config::kAllowGraphics);
SAME(ports::input_status::kVerticalRetrace);
SAME(ports::misc_output::kColourPorts);
SAME(ports::attr_index::kScreenOn);
SAME(ports::tseng_key::kConfiguration);
SAME(ports::tseng_key::kModeControl);
SAME(ports::paradise_lock::kUnlock);
SAME(reg::kSeqMapMask);
SAME(reg::kTridentVersion);
SAME(reg::kTridentModeControl1);
// Written out in full because the two qualified names differ: the emulator keeps this version
// number under pc::Trident, and SAME can only put two prefixes before one common name.
static_assert(picture::reg::kTridentVersion8800CS == pc::Trident::kVersion8800CS);
SAME(reg::kGcMiscellaneous);
SAME(reg::kParadiseBankA);
SAME(reg::kParadiseLock);
SAME(reg::kTsengAttrMiscellaneous);
SAME(reg::kTsengCrtcExtendedStart);
SAME(reg::kAtiBank);
SAME(reg::kOakBank);
SAME(video_bios::kSetMode);
SAME(video_bios::kGetMode);
SAME(video_bios::kPalette);
SAME(video_bios::kStateInformation);
SAME(video_bios::kVesa);
SAME(video_bios::kSetPaletteRegister);
SAME(video_bios::kSetDacRegister);
SAME(video_bios::kVesaControllerInformation);
SAME(video_bios::kVesaModeInformation);
SAME(video_bios::kVesaSetMode);
SAME(video_bios::kVesaWindow);
SAME(video_bios::kVesaOk);
SAME(video_modes::kColourText);
SAME(video_modes::kCga640x200x2);
SAME(video_modes::kMonoText);
SAME(video_modes::kEga640x350x16);
SAME(video_modes::kVga640x480x16);
SAME(video_modes::kVga320x200x256);
SAME(video_modes::kVesa640x480x256);
SAME(video_modes::kTseng640x480x256);
SAME(video_modes::kOak640x480x256);
SAME(video_modes::kTrident640x480x256);
SAME(video_modes::kParadise640x480x256);
SAME(video_modes::kAti640x480x256);
SAME(segments::kGraphics);
SAME(segments::kMonoText);
SAME(segments::kColourText);
SAME(segments::kVideoRom);

#undef SAME

}  // namespace
