#include "picture/display/rows.h"

#include "picture/display/banks.h"
#include "picture/display/ports.h"
#include "picture/image_layout.h"
#include "picture/viewer.h"

namespace picture {

namespace {

constexpr std::uint8_t kAllPlanes = 0x0F;

bool isRunLength(const Viewer& viewer) { return viewer.header.rowEncoding == kRunLengthRows; }

bool isPlanar(std::int16_t bits) { return bits >= 2 && bits <= 4; }
bool isOnePlane(std::int16_t bits) { return bits == 1 || bits > 4; }

std::int16_t smaller(std::int16_t a, std::int16_t b) { return a < b ? a : b; }

std::uint16_t advance(std::uint16_t offset, std::uint32_t by) {
  return static_cast<std::uint16_t>(offset + by);
}

// A block move as the string instructions do it: both offsets wrap within their segments.
void copyRow(MachineServices& machine, FarPtr destination, FarPtr source, std::int16_t length) {
  std::uint32_t left = length > 0 ? static_cast<std::uint32_t>(length) : 0;
  while (left > 0) {
    const std::uint32_t toDestinationEnd = 0x10000u - destination.offset;
    const std::uint32_t toSourceEnd = 0x10000u - source.offset;
    std::uint32_t chunk = left;
    if (chunk > toDestinationEnd) chunk = toDestinationEnd;
    if (chunk > toSourceEnd) chunk = toSourceEnd;
    machine.copyBlock(destination.segment, destination.offset, source.segment, source.offset,
                      static_cast<std::uint16_t>(chunk));
    destination.offset = advance(destination.offset, chunk);
    source.offset = advance(source.offset, chunk);
    left -= chunk;
  }
}

std::uint32_t linearAddress(std::uint16_t segment, std::uint16_t offset) {
  return (static_cast<std::uint32_t>(segment) << 4) + offset;
}

// The bytes from the first row to the end of the memory DOS gave the program, as its prefix
// records it. The walk is counted, not compared with an address, because a row's source offset
// wraps within its segment.
std::uint32_t bytesToMemoryTop(MachineServices& machine, const Viewer& viewer) {
  const auto prefix = static_cast<std::uint16_t>(viewer.codeSegment - kPrefixParagraphs);
  const std::uint32_t top = linearAddress(machine.readWord(prefix, kMemoryTopField), 0);
  const std::uint32_t start = linearAddress(viewer.codeSegment, viewer.header.dataOffset);
  return top > start ? top - start : 0;
}

std::uint8_t nextSourceByte(MachineServices& machine, Viewer& viewer, FarPtr& source) {
  const std::uint8_t value = machine.readByte(source.segment, source.offset);
  source.offset = advance(source.offset, 1);
  viewer.cursor.sourceStride = static_cast<std::uint16_t>(viewer.cursor.sourceStride + 1);
  --viewer.cursor.sourceLeft;
  return value;
}

// The run-length decoder; `store` puts one byte on screen. Bytes past storeLength are decoded
// and counted but not stored. A row also ends where the program's memory does: without that, a
// stream of empty runs (C0h) would walk its segment round for ever.
template <typename Store>
std::int32_t decodeCodes(MachineServices& machine, Viewer& viewer, FarPtr& source, Store store) {
  const RowCursor& cursor = viewer.cursor;
  std::int32_t produced = 0;
  do {
    if (cursor.sourceLeft == 0) break;
    const std::uint8_t code = nextSourceByte(machine, viewer, source);
    if ((code & 0xC0) == 0xC0) {
      if (cursor.sourceLeft == 0) break;  // a run without its value
      const int count = code & 0x3F;
      const std::uint8_t value = nextSourceByte(machine, viewer, source);
      for (int i = 0; i < count; ++i) {
        if (produced < cursor.storeLength) store(value);
        ++produced;
      }
    } else {
      if (produced < cursor.storeLength) store(code);
      ++produced;
    }
  } while (produced < cursor.decodedLength);
  return produced;
}

// Stores one byte into the bank window and moves on to the next bank when the offset wraps.
void storeBanked(MachineServices& machine, Viewer& viewer, std::uint16_t& offset,
                 std::uint8_t value) {
  machine.writeByte(viewer.layout.videoSegment, offset, value);
  offset = advance(offset, 1);
  if (offset == 0) {
    selectBank(machine, viewer, static_cast<std::uint16_t>(viewer.layout.currentBank + 1));
  }
}

}  // namespace

void setMapMask(MachineServices& machine, std::uint8_t mask) {
  machine.portOut8(port::kSequencerIndex, reg::kMapMask);
  machine.portOut8(port::kSequencerData, mask);
}

void startRowCursor(MachineServices& machine, Viewer& viewer) {
  RowCursor& cursor = viewer.cursor;
  const PictureHeader& header = viewer.header;
  cursor.sourceSegment = viewer.codeSegment;
  cursor.sourceOffset = header.dataOffset;
  cursor.rowIndex = 0;
  cursor.rowsLeft = header.height;
  cursor.storeLength = 0;
  cursor.decodedLength = 0;
  cursor.sourceStride = 0;
  cursor.sourceLeft = bytesToMemoryTop(machine, viewer);
  if (isOnePlane(header.bitsPerPixel)) {
    cursor.decodedLength = header.bytesPerRow;
    cursor.sourceStride = static_cast<std::uint16_t>(header.bytesPerRow);
    cursor.storeLength = smaller(header.bytesPerRow, viewer.layout.screenRowBytes);
  } else if (isPlanar(header.bitsPerPixel)) {
    const std::uint16_t planeBytes =
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(header.width + 7) >> 3);
    cursor.decodedLength = static_cast<std::int16_t>(planeBytes);
    cursor.sourceStride = static_cast<std::uint16_t>(planeBytes * header.bitsPerPixel);
    cursor.storeLength = smaller(static_cast<std::int16_t>(planeBytes), viewer.layout.screenRowBytes);
  }
}

FarPtr writeRow(MachineServices& machine, Viewer& viewer, FarPtr destination, FarPtr source) {
  if (isRunLength(viewer)) {
    decodeRow(machine, viewer, destination, source);
    return source;
  }
  copyRow(machine, destination, source, viewer.cursor.storeLength);
  source.offset = advance(source.offset, static_cast<std::uint16_t>(viewer.cursor.decodedLength));
  return source;
}

std::int32_t decodeRow(MachineServices& machine, Viewer& viewer, FarPtr destination,
                       FarPtr& source) {
  return decodeCodes(machine, viewer, source, [&](std::uint8_t value) {
    machine.writeByte(destination.segment, destination.offset, value);
    destination.offset = advance(destination.offset, 1);
  });
}

std::int32_t decodeRowBanked(MachineServices& machine, Viewer& viewer, std::uint16_t windowOffset,
                             FarPtr& source) {
  return decodeCodes(machine, viewer, source, [&](std::uint8_t value) {
    storeBanked(machine, viewer, windowOffset, value);
  });
}

FarPtr drawBankedRow(MachineServices& machine, Viewer& viewer, std::uint16_t windowOffset,
                     std::uint16_t bankWord, FarPtr source) {
  selectBank(machine, viewer, bankWord);
  const bool crosses = (bankWord >> 8) != 0;
  if (isRunLength(viewer)) {
    if (crosses) {
      decodeRowBanked(machine, viewer, windowOffset, source);
    } else {
      decodeRow(machine, viewer, FarPtr{viewer.layout.videoSegment, windowOffset}, source);
    }
    return source;
  }
  if (!crosses) {
    copyRow(machine, FarPtr{viewer.layout.videoSegment, windowOffset}, source,
            viewer.cursor.storeLength);
  } else {
    // The bytes a byte-at-a-time store would write, in its order and with its bank switch, moved
    // in blocks: up to the end of the window, then (the offset wrapped to 0) on in the next bank.
    FarPtr from = source;
    std::uint16_t to = windowOffset;
    std::uint32_t left =
        viewer.cursor.storeLength > 0 ? static_cast<std::uint32_t>(viewer.cursor.storeLength) : 0;
    while (left > 0) {
      const std::uint32_t toWindowEnd = 0x10000u - to;
      const std::uint32_t chunk = left < toWindowEnd ? left : toWindowEnd;
      copyRow(machine, FarPtr{viewer.layout.videoSegment, to}, from,
              static_cast<std::int16_t>(chunk));
      from.offset = advance(from.offset, chunk);
      to = advance(to, chunk);
      left -= chunk;
      if (to == 0) {
        selectBank(machine, viewer, static_cast<std::uint16_t>(viewer.layout.currentBank + 1));
      }
    }
  }
  source.offset = advance(source.offset, static_cast<std::uint16_t>(viewer.cursor.decodedLength));
  return source;
}

void drawPicture(MachineServices& machine, Viewer& viewer) {
  startRowCursor(machine, viewer);
  RowCursor& cursor = viewer.cursor;
  const ScreenLayout& layout = viewer.layout;
  const std::int16_t bits = viewer.header.bitsPerPixel;
  const bool banked = isSuperVga(viewer.state.adapter);
  // A height of 0 or less is outside the format: such a picture has no rows to draw.
  while (static_cast<std::int16_t>(cursor.rowIndex) < layout.screenHeight && cursor.rowsLeft > 0) {
    FarPtr source{cursor.sourceSegment, cursor.sourceOffset};
    if (isRunLength(viewer)) cursor.sourceStride = 0;
    if (banked) {
      drawBankedRow(machine, viewer, bankedRowOffset(layout, cursor.rowIndex),
                    bankedRowBank(layout, cursor.rowIndex), source);
    } else if (isOnePlane(bits)) {
      writeRow(machine, viewer, FarPtr{layout.videoSegment, layout.rowTable[cursor.rowIndex]},
               source);
    } else if (isPlanar(bits)) {
      const FarPtr destination{layout.videoSegment, layout.rowTable[cursor.rowIndex]};
      for (std::int16_t plane = 0; plane < bits; ++plane) {
        setMapMask(machine, static_cast<std::uint8_t>(1u << plane));
        source = writeRow(machine, viewer, destination, source);
      }
      setMapMask(machine, kAllPlanes);
    }
    cursor.sourceSegment = static_cast<std::uint16_t>(cursor.sourceSegment + (cursor.sourceOffset >> 4));
    cursor.sourceOffset = static_cast<std::uint16_t>((cursor.sourceOffset & 0x0F) + cursor.sourceStride);
    ++cursor.rowIndex;
    --cursor.rowsLeft;
  }
}

}  // namespace picture
