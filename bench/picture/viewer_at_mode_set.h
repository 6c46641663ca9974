#pragma once
// A machine with a picture program loaded and the viewer brought up to its mode set, as the
// start-up sequence does it: what the drawing and fading benchmarks start from.
#include <cstdint>
#include <span>

#include "pc/pc.h"
#include "picture/display/detect.h"
#include "picture/display/modes.h"
#include "picture/header.h"
#include "picture/viewer.h"

namespace bench {

// False when the program does not load, the machine is not found as `expected`, or the mode set
// fails.
inline bool bringUpToModeSet(pc::Pc& machine, std::span<const std::uint8_t> file,
                             picture::Viewer& v, picture::AdapterKind expected) {
  if (!machine.load(file, {}).ok) return false;
  v.codeSegment = machine.imageSegment();
  picture::readPictureHeader(machine, v.codeSegment, v.header);
  v.header.dataOffset = picture::pictureDataOffset();
  v.state.adapter = picture::AdapterKind::None;
  picture::detectAdapter(machine, v);
  v.state.adapter = picture::detectSuperVga(machine, v);
  return v.state.adapter == expected &&
         picture::setDisplayMode(machine, v, v.state.adapter, v.header.bitsPerPixel);
}

}  // namespace bench
