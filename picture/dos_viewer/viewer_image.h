#pragma once
// The viewer in 8086 code as nasm assembled it at build time (picture/dos_viewer/viewer.asm).
#include <cstdint>
#include <span>

namespace picture {

// The load image from offset 0 to the stack: the entry jump, a PictureHeader of zeros (the
// builder fills it) and the viewer's region from 0336h to 275Fh.
std::span<const std::uint8_t> dosViewerImage();
// The bytes of the region the viewer uses, free space left out.
std::uint16_t dosViewerBytesUsed();
// The image offset of its working palette (where the assembler put it among the work areas).
std::uint16_t dosViewerWorkingPalette();

}  // namespace picture
