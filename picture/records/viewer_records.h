#pragma once
// Every record of one run of the viewer: what the start-up sequence and the display code share.
#include <cstdint>

#include "machine_services/machine_services.h"
#include "picture/records/detection_work.h"
#include "picture/records/picture_header.h"
#include "picture/records/row_cursor.h"
#include "picture/records/screen_layout.h"
#include "picture/records/viewer_state.h"

namespace picture {

// Every record of one run; fixed size, no allocation while it runs.
struct Viewer {
  std::uint16_t codeSegment = 0;  // the program's segment: its image offsets are data addresses
  PictureHeader header;
  ViewerState state;
  ScreenLayout layout;
  RowCursor cursor;
  std::uint8_t workingPalette[kPaletteBytes] = {};
  machine_services::FarPtr savedTickVector;
  DetectionWork detection;
};

}  // namespace picture
