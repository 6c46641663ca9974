/*
 * Copies the parameter block of a loaded picture program field by field out of emulated memory,
 * and separately works out the paragraph-aligned offset of its rows, which runViewer then stores
 * over the copied one.
 */
#include "picture/header.h"

#include "picture/records/image_layout.h"

namespace picture {

using machine_services::MachineServices;

namespace {
std::int16_t readSigned(MachineServices& machine, std::uint16_t segment, std::uint16_t offset) {
  return static_cast<std::int16_t>(machine.readWord(segment, offset));
}
}  // namespace

void readPictureHeader(MachineServices& machine, std::uint16_t codeSegment, PictureHeader& header) {
  header.dataOffset = machine.readWord(codeSegment, kDataOffsetField);
  header.width = readSigned(machine, codeSegment, kWidthField);
  header.height = readSigned(machine, codeSegment, kHeightField);
  header.bytesPerRow = readSigned(machine, codeSegment, kBytesPerRowField);
  header.bitsPerPixel = readSigned(machine, codeSegment, kBitsPerPixelField);
  header.rowEncoding = readSigned(machine, codeSegment, kRowEncodingField);
  for (std::uint16_t i = 0; i < kPaletteBytes; ++i) {
    header.palette[i] = machine.readByte(codeSegment, static_cast<std::uint16_t>(kPaletteOffset + i));
  }
}

std::uint16_t pictureDataOffset() {
  std::uint16_t offset = kStoredDataOffset;
  // The stored offset lies 200h past the last viewer byte, so both leave the same remainder: 275Fh
  // leaves 15, one byte is added, and 295Fh becomes 2960h, which is kRowsOffset.
  constexpr std::uint16_t misalignment = kLastViewerOffset % 16;
  if (misalignment != 0) offset = static_cast<std::uint16_t>(offset + (16 - misalignment));
  return offset;
}

}  // namespace picture
