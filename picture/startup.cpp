/*
 * Takes one viewing from cleared records to program exit. The header is read first because switch
 * parsing and the choice of mode both use its bits per pixel. Switches then settle the adapter or
 * leave it to detection, and the mode is set before the rows are drawn. The steps share their
 * results through the one Viewer. The exit code is 0 after a help or version text, 1 without an
 * adapter, 2 when the mode cannot be set, and otherwise what the wait left in exitCode.
 */
#include <cstring>

#include "machine_services/program_prefix.h"
#include "picture/display/detect.h"
#include "picture/display/modes.h"
#include "picture/display/palette.h"
#include "picture/display/rows.h"
#include "picture/header.h"
#include "picture/records/image_layout.h"
#include "picture/switches.h"
#include "picture/viewer.h"
#include "picture/wait.h"

namespace picture {

using machine_services::FarPtr;
using machine_services::MachineServices;

namespace {

// The records as the file holds them before the first instruction: all zero, plus the initial
// values of the run state.
void resetViewer(Viewer& viewer) {
  viewer.codeSegment = 0;
  viewer.header = PictureHeader{};
  ViewerState& state = viewer.state;
  state.adapter = AdapterKind::None;
  state.keepGraphics = 0;
  state.waitSeconds = kWaitForKey;
  state.fade = 0;
  state.keyEndsWait = 0;
  state.exitCode = 0;
  state.tickCountdown = 0;
  viewer.layout = ScreenLayout{};
  viewer.cursor = RowCursor{};
  std::memset(viewer.workingPalette, 0, sizeof viewer.workingPalette);
  viewer.savedTickVector = FarPtr{};
  viewer.detection = DetectionWork{};
}

bool fadeApplies(const Viewer& viewer) {
  const AdapterKind adapter = viewer.state.adapter;
  return viewer.state.fade != 0 && adapter != AdapterKind::Cga && adapter != AdapterKind::Ega &&
         adapter != AdapterKind::Hercules && viewer.header.bitsPerPixel != 1;
}

// Above 4 bits per pixel, 320 by 200 is the largest size that stays with the detected adapter: 321
// by 200 at 8 bits gives true, 640 by 480 at 4 bits gives false.
bool needsSuperVga(const PictureHeader& header) {
  return header.bitsPerPixel > 4 && (header.width > 320 || header.height > 200);
}

int endProgram(MachineServices& machine, std::uint8_t code) {
  machine.dosExit(code);
  return code;
}

}  // namespace

void ViewerDeleter::operator()(Viewer* viewer) const { delete viewer; }

ViewerPtr createViewer() { return ViewerPtr(new Viewer{}); }

int runViewer(MachineServices& machine, Viewer& viewer) {
  resetViewer(viewer);
  ViewerState& state = viewer.state;
  viewer.codeSegment =
      static_cast<std::uint16_t>(machine.dosProgramPrefix() + machine_services::kPrefixParagraphs);
  readPictureHeader(machine, viewer.codeSegment, viewer.header);
  viewer.header.dataOffset = pictureDataOffset();
  machine.writeWord(viewer.codeSegment, kDataOffsetField, viewer.header.dataOffset);

  // dosExit has already been called by the parser, so this path must bypass endProgram.
  if (parseSwitches(machine, viewer) == SwitchOutcome::ProgramEnded) return 0;

  if (state.adapter == AdapterKind::None) {
    detectAdapter(machine, viewer);
    if (state.adapter == AdapterKind::None) {
      machine.dosPrint(kNoAdapterMessage);
      machine.dosPrint(kHelpText);
      return endProgram(machine, 1);
    }
    // Skipped when a switch named the adapter, so an explicit /VGA is kept even for a large
    // 256-colour picture.
    if (needsSuperVga(viewer.header)) state.adapter = detectSuperVga(machine, viewer);
  }

  if (!setDisplayMode(machine, viewer, state.adapter, viewer.header.bitsPerPixel)) {
    machine.dosPrint(kUnsuitableAdapterMessage);
    return endProgram(machine, 2);
  }

  drawPicture(machine, viewer);
  if (fadeApplies(viewer)) fadeIn(machine, viewer);
  if (state.waitSeconds == kWaitForKey) {
    // The key's code becomes the program's exit code.
    keyWait(machine, viewer);
  } else if (state.waitSeconds != 0) {
    timedWait(machine, viewer);
  }
  if (fadeApplies(viewer)) fadeOut(machine, viewer);
  returnToText(machine, viewer);
  return endProgram(machine, state.exitCode);
}

}  // namespace picture
