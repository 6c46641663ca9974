#include "picture/display/rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <span>

#include "machine_services/program_prefix.h"
#include "picture/display/banks.h"
#include "picture/display/ports.h"
#include "picture/records/image_layout.h"
#include "picture/records/picture_header.h"
#include "picture/records/viewer_records.h"

namespace picture {

using machine_services::FarPtr;
using machine_services::MachineServices;

namespace {

constexpr std::uint8_t kAllPlanes = 0x0F;

bool isRunLength(const Viewer& viewer) { return viewer.header.rowEncoding == kRunLengthRows; }

bool isPlanar(std::int16_t bits) { return bits >= 2 && bits <= 4; }
bool isOnePlane(std::int16_t bits) { return bits == 1 || bits > 4; }

std::int16_t smaller(std::int16_t a, std::int16_t b) { return a < b ? a : b; }

std::uint16_t advance(std::uint16_t offset, std::uint32_t by) {
  return static_cast<std::uint16_t>(offset + by);
}

// The bytes a row (or plane row) of `length` stores; a negative length stores none.
std::uint32_t bytesOf(std::int16_t length) { return length > 0 ? static_cast<std::uint32_t>(length) : 0; }

// A block move as the string instructions do it: both offsets wrap within their segments. The
// halves of the addresses are carried as 32-bit values, so that they stay in registers (or are
// kept in whole words) across the service calls of a row.
inline void copyRow(MachineServices& machine, std::uint32_t toSegment, std::uint32_t to,
                    std::uint32_t fromSegment, std::uint32_t from, std::uint32_t left) {
  while (left > 0) {
    const std::uint32_t chunk = std::min({left, 0x10000u - to, 0x10000u - from});
    machine.copyBlock(static_cast<std::uint16_t>(toSegment), static_cast<std::uint16_t>(to),
                      static_cast<std::uint16_t>(fromSegment), static_cast<std::uint16_t>(from),
                      static_cast<std::uint16_t>(chunk));
    to = (to + chunk) & 0xFFFFu;
    from = (from + chunk) & 0xFFFFu;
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
  using namespace machine_services;
  const auto prefix = static_cast<std::uint16_t>(viewer.codeSegment - kPrefixParagraphs);
  const std::uint32_t top = linearAddress(machine.readWord(prefix, kMemoryTopField), 0);
  const std::uint32_t start = linearAddress(viewer.codeSegment, viewer.header.dataOffset);
  return top > start ? top - start : 0;
}

constexpr std::int32_t kLongestRun = kRunCount;
constexpr std::uint32_t kReadAhead = 4096;
constexpr std::uint32_t kLongestStoredRow = 0x8000;  // storeLength is a 16-bit count
constexpr std::uint32_t kCodeWindow = 64;  // codes looked at together, one bit each in a word

// The least a row (or plane row) of `length` decoded bytes consumes: each code yields at most
// one run's bytes, and even an empty row takes its first code.
std::uint32_t leastCodes(std::int32_t length) {
  return length > 0 ? static_cast<std::uint32_t>((length + kLongestRun - 1) / kLongestRun) : 1;
}

// The run-length codes, read from memory in blocks ahead of the decoder; what a row leaves unread
// is kept for the next row, which starts where this one ended. A read never goes past what the
// walk is sure to consume (this row's least and the least of the rows still to come), so every
// byte read is a byte the decoder takes, and the machine charges exactly those.
class CodeReader {
 public:
  // Before each row (or plane row): the least the rows after it will consume.
  void startRow(std::uint32_t laterRowsTake) { laterRowsTake_ = laterRowsTake; }

  // The codes at `source` that are already read, at least one (it reads more when there are none).
  // `stillToProduce` is what the row has yet to decode.
  std::span<const std::uint8_t> codes(MachineServices& machine, Viewer& viewer, FarPtr source,
                                      std::int32_t stillToProduce) {
    if (at_ == end_ || linearAddress(source.segment, source.offset) != linear_) {
      refill(machine, viewer, source, stillToProduce);
    }
    return {bytes_.data() + at_, end_ - at_};
  }

  // Moves `source` on past `count` of those codes (wrapping within its segment); the cursor
  // counts them.
  void take(std::uint32_t count, Viewer& viewer, FarPtr& source) {
    at_ += count;
    linear_ += count;
    source.offset = advance(source.offset, count);
    // A row that wrapped round its segment leaves the next row to start elsewhere.
    if (source.offset == 0) laterRowsTake_ = 0;
    RowCursor& cursor = viewer.cursor;
    cursor.sourceStride = static_cast<std::uint16_t>(cursor.sourceStride + count);
    cursor.sourceLeft -= count;
  }

 private:
  void refill(MachineServices& machine, Viewer& viewer, FarPtr source, std::int32_t stillToProduce) {
    const std::uint32_t count =
        std::min({kReadAhead, leastCodes(stillToProduce) + laterRowsTake_, viewer.cursor.sourceLeft,
                  0x10000u - source.offset});
    machine.readBytes(source.segment, source.offset, bytes_.data(), static_cast<std::uint16_t>(count));
    at_ = 0;
    end_ = count;
    linear_ = linearAddress(source.segment, source.offset);
  }

  // Room past the codes read, so that a window's 16-byte copies never leave the buffer.
  std::array<std::uint8_t, kReadAhead + 16> bytes_;
  std::uint32_t at_ = 0;
  std::uint32_t end_ = 0;
  std::uint32_t linear_ = 0;  // where bytes_[at_] lies
  std::uint32_t laterRowsTake_ = 0;
};

// One decoded row, as it will be stored. Room past the row's end lets the decoder store whole
// blocks: literals in 16-byte copies, and a run as one 64-byte fill. A window's last stretch of
// literals may go on to nearly a window (64 codes) past the row's end, and its run's fill after
// it. Only the first storeLength bytes are kept.
struct DecodedRow {
  static constexpr std::size_t kFill = kLongestRun + 1;
  static constexpr std::size_t kSlack = 2 * kCodeWindow;
  std::array<std::uint8_t, kLongestStoredRow + kSlack> bytes;
  std::uint32_t length = 0;
};

// How many of eight codes, in memory order, come before the first that starts a run (both top
// bits set).
int leadingLiterals(std::uint64_t eight) {
  const std::uint64_t runs = eight & (eight << 1) & 0x8080808080808080u;
  if (runs == 0) return 8;
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(runs) / 8;
  return std::countl_zero(runs) / 8;
}

// Bit i set where codes[i] has both top bits set (a run's count, or a value that looks like one).
std::uint64_t runLikeBytes(const std::uint8_t* codes) {
  std::uint64_t mask = 0;
  for (unsigned i = 0; i < kCodeWindow / 8; ++i) {
    std::uint64_t eight;
    std::memcpy(&eight, codes + 8 * i, 8);
    if constexpr (std::endian::native == std::endian::big) eight = __builtin_bswap64(eight);
    const std::uint64_t both = (eight & (eight << 1) & 0x8080808080808080u) >> 7;
    // Gathers the low bit of each byte into the top byte, byte j to bit j.
    mask |= ((both * 0x0102040810204080u) >> 56) << (8 * i);
  }
  return mask;
}

// Which of a window's bytes start a run, given that its first byte starts a code. Of a stretch of
// run-like bytes, the first starts a run and the second is its value, and so on: the runs start at
// even distances from the stretch's start. Adding the stretches' first bits at even positions
// carries through (clears) exactly the stretches that start at an even position.
std::uint64_t runStarts(std::uint64_t runLike) {
  constexpr std::uint64_t kEvenBits = 0x5555555555555555u;
  const std::uint64_t firsts = runLike & ~(runLike << 1);
  const std::uint64_t fromEven = runLike & ~(runLike + (firsts & kEvenBits));
  const std::uint64_t fromOdd = runLike & ~fromEven;
  return (fromEven & kEvenBits) | (fromOdd & ~kEvenBits);
}

void storeRun(std::uint8_t* out, std::uint8_t value, std::uint32_t count) {
  const std::uint64_t eight = value * 0x0101010101010101u;
  std::memcpy(out, &eight, 8);
  std::memcpy(out + 8, &eight, 8);
  if (count > 16) std::memset(out + 16, value, DecodedRow::kFill - 16);
}

// The first 16 are copied whatever the count, even none: most stretches of literals are short, and
// a branch on their length would be a guess.
void storeLiterals(std::uint8_t* out, const std::uint8_t* codes, std::uint32_t count) {
  std::memcpy(out, codes, 16);
  for (std::uint32_t i = 16; i < count; i += 16) std::memcpy(out + i, codes + i, 16);
}

struct WindowDecoded {
  std::uint32_t taken;    // code bytes
  std::int32_t produced;  // the row's bytes so far
  bool done;              // the row is produced
};

// Where a window's decoding stops when the stretch of literals at `from`, stored from `to`, reaches
// the row's end: at the literal that fills the row, each literal being a run of one.
WindowDecoded endAmongLiterals(const std::uint8_t* codes, const std::uint8_t* from,
                               const std::uint8_t* to, const std::uint8_t* rowEnd,
                               std::int32_t decoded) {
  return {.taken = static_cast<std::uint32_t>(from - codes + (rowEnd - to)), .produced = decoded,
          .done = true};
}

// Decodes the whole codes of a window of kCodeWindow code bytes (all read, the first starting a
// code) until the row is produced; a run whose value lies past the window is left for the next.
// The stretches of literals between the window's runs are copied whole. The counts are kept in
// locals: a store through `out` may alias anything in memory.
WindowDecoded decodeWindow(const std::uint8_t* codes, std::uint8_t* out, std::int32_t produced,
                           std::int32_t decoded) {
  std::uint64_t starts = runStarts(runLikeBytes(codes));
  constexpr std::uint64_t kLastByte = std::uint64_t{1} << (kCodeWindow - 1);
  const std::uint8_t* const windowEnd = codes + ((starts & kLastByte) != 0 ? kCodeWindow - 1 : kCodeWindow);
  starts &= ~kLastByte;
  std::uint8_t* const rowEnd = out + decoded;
  std::uint8_t* to = out + produced;
  const std::uint8_t* from = codes;  // the next code
  while (starts != 0) {
    const std::uint8_t* const run = codes + std::countr_zero(starts);
    storeLiterals(to, from, static_cast<std::uint32_t>(run - from));
    std::uint8_t* const afterLiterals = to + (run - from);
    const std::uint32_t count = run[0] & kRunCount;
    storeRun(afterLiterals, run[1], count);
    std::uint8_t* const afterRun = afterLiterals + count;
    if (afterRun >= rowEnd) {  // the row ends in this stretch or at its run
      if (afterLiterals >= rowEnd) return endAmongLiterals(codes, from, to, rowEnd, decoded);
      return {.taken = static_cast<std::uint32_t>(run + 2 - codes),
              .produced = static_cast<std::int32_t>(afterRun - out), .done = true};
    }
    to = afterRun;
    from = run + 2;
    starts &= starts - 1;
  }
  storeLiterals(to, from, static_cast<std::uint32_t>(windowEnd - from));
  std::uint8_t* const afterLiterals = to + (windowEnd - from);
  if (afterLiterals >= rowEnd) return endAmongLiterals(codes, from, to, rowEnd, decoded);
  return {.taken = static_cast<std::uint32_t>(windowEnd - codes),
          .produced = static_cast<std::int32_t>(afterLiterals - out), .done = false};
}

// The run-length decoder. Bytes past storeLength are decoded and counted but not kept. A row also
// ends where the program's memory does: without that, a stream of empty runs (C0h) would walk its
// segment round for ever.
std::int32_t decodeCodes(MachineServices& machine, Viewer& viewer, FarPtr& source,
                         CodeReader& reader, DecodedRow& row) {
  const RowCursor& cursor = viewer.cursor;
  const std::int32_t decoded = cursor.decodedLength;
  std::uint8_t* out = row.bytes.data();
  std::int32_t produced = 0;
  int runWithoutValue = -1;  // the count of a run whose value is in the next block of codes
  bool done = false;
  while (!done && cursor.sourceLeft != 0) {
    const std::span<const std::uint8_t> codes = reader.codes(machine, viewer, source, decoded - produced);
    const std::uint8_t* p = codes.data();
    const std::uint8_t* const end = p + codes.size();
    if (runWithoutValue >= 0) {
      std::memset(out + produced, *p++, DecodedRow::kFill);
      produced += runWithoutValue;
      runWithoutValue = -1;
      done = produced >= decoded;
    }
    while (!done && p < end) {
      if (end - p >= static_cast<std::ptrdiff_t>(kCodeWindow) && produced < decoded) {
        const WindowDecoded window = decodeWindow(p, out, produced, decoded);
        p += window.taken;
        produced = window.produced;
        done = window.done;
        continue;
      }
      if (end - p >= 8 && decoded - produced >= 8) {
        // Up to eight literals at once: copied whole, kept as far as the first code of a run.
        std::uint64_t eight;
        std::memcpy(&eight, p, 8);
        std::memcpy(out + produced, p, 8);
        const int literals = leadingLiterals(eight);
        p += literals;
        produced += literals;
        done = produced >= decoded;
        if (done || literals == 8) continue;
      }
      const std::uint8_t code = *p++;
      const bool run = (code & kRunMark) == kRunMark;
      if (run && p == end) {
        runWithoutValue = code & kRunCount;  // a run without its value, if memory ends here
        break;
      }
      // A literal is a run of one of its own value.
      const std::uint8_t value = run ? *p : code;
      p += run ? 1 : 0;
      std::memset(out + produced, value, DecodedRow::kFill);
      produced += run ? code & kRunCount : 1;
      done = produced >= decoded;
    }
    reader.take(static_cast<std::uint32_t>(p - codes.data()), viewer, source);
  }
  const std::int32_t kept = std::min(produced, static_cast<std::int32_t>(cursor.storeLength));
  row.length = kept > 0 ? static_cast<std::uint32_t>(kept) : 0;
  return produced;
}

// Stores the row from `offset` on, in blocks that end where the segment does; the offset wraps
// within it.
void storeRow(MachineServices& machine, FarPtr destination, const std::uint8_t* bytes,
              std::uint32_t left) {
  while (left > 0) {
    const std::uint32_t chunk = std::min(left, 0x10000u - destination.offset);
    machine.writeBytes(destination.segment, destination.offset, bytes, static_cast<std::uint16_t>(chunk));
    destination.offset = advance(destination.offset, chunk);
    bytes += chunk;
    left -= chunk;
  }
}

// Moves `left` bytes into the bank window from `offset` on, as a byte-at-a-time store would: in
// blocks that end where the window does, moving on to the next bank where the offset wraps.
// `move(offset, done, chunk)` moves the `chunk` bytes after the first `done` to `offset`.
template <class Move>
void moveAcrossBanks(MachineServices& machine, Viewer& viewer, std::uint32_t offset,
                     std::uint32_t left, Move move) {
  std::uint32_t done = 0;
  while (left > 0) {
    const std::uint32_t chunk = std::min(left, 0x10000u - offset);
    move(offset, done, chunk);
    offset = (offset + chunk) & 0xFFFFu;
    done += chunk;
    left -= chunk;
    if (offset == 0) {
      selectBank(machine, viewer, static_cast<std::uint16_t>(viewer.layout.currentBank + 1));
    }
  }
}

// What the walk over the rows carries from one row to the next.
struct RowWork {
  CodeReader reader;
  DecodedRow row;
};

std::int32_t decodeInto(MachineServices& machine, Viewer& viewer, FarPtr destination,
                        FarPtr& source, RowWork& work) {
  const std::int32_t produced = decodeCodes(machine, viewer, source, work.reader, work.row);
  storeRow(machine, destination, work.row.bytes.data(), work.row.length);
  return produced;
}

// One row (or plane row) to a destination that does not cross its segment's end. Returns the
// source moved on past the row.
FarPtr writeRow(MachineServices& machine, Viewer& viewer, FarPtr destination, FarPtr source,
                RowWork& work) {
  if (isRunLength(viewer)) {
    decodeInto(machine, viewer, destination, source, work);
    return source;
  }
  copyRow(machine, destination.segment, destination.offset, source.segment, source.offset,
          bytesOf(viewer.cursor.storeLength));
  source.offset = advance(source.offset, static_cast<std::uint16_t>(viewer.cursor.decodedLength));
  return source;
}

// One row of a banked mode, carried over the bank boundary when the bank word is marked.
FarPtr drawBankedRow(MachineServices& machine, Viewer& viewer, std::uint32_t windowOffset,
                     std::uint32_t bankWord, FarPtr source, RowWork& work) {
  selectBank(machine, viewer, static_cast<std::uint16_t>(bankWord));
  const bool crosses = (bankWord >> 8) != 0;
  const std::uint16_t offset = static_cast<std::uint16_t>(windowOffset);
  if (isRunLength(viewer)) {
    if (crosses) {
      decodeCodes(machine, viewer, source, work.reader, work.row);
      const std::uint8_t* const bytes = work.row.bytes.data();
      moveAcrossBanks(machine, viewer, offset, work.row.length,
                      [&](std::uint32_t to, std::uint32_t done, std::uint32_t chunk) {
                        machine.writeBytes(viewer.layout.videoSegment, static_cast<std::uint16_t>(to),
                                           bytes + done, static_cast<std::uint16_t>(chunk));
                      });
    } else {
      decodeInto(machine, viewer, FarPtr{viewer.layout.videoSegment, offset}, source, work);
    }
    return source;
  }
  const std::uint32_t videoSegment = viewer.layout.videoSegment;
  const std::uint32_t fromSegment = source.segment;
  const std::uint32_t from = source.offset;
  const std::uint32_t left = bytesOf(viewer.cursor.storeLength);
  if (!crosses) {
    copyRow(machine, videoSegment, windowOffset, fromSegment, from, left);
  } else {
    moveAcrossBanks(machine, viewer, windowOffset, left,
                    [&](std::uint32_t to, std::uint32_t done, std::uint32_t chunk) {
                      copyRow(machine, videoSegment, to, fromSegment, (from + done) & 0xFFFFu, chunk);
                    });
  }
  source.offset = advance(source.offset, static_cast<std::uint16_t>(viewer.cursor.decodedLength));
  return source;
}

// Sets up the cursor for the picture's first row.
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

}  // namespace

void setMapMask(MachineServices& machine, std::uint8_t mask) {
  machine.portOut8(ports::kSequencerIndex, reg::kSeqMapMask);
  machine.portOut8(ports::kSequencerData, mask);
}

void drawPicture(MachineServices& machine, Viewer& viewer) {
  startRowCursor(machine, viewer);
  RowCursor& cursor = viewer.cursor;
  const ScreenLayout& layout = viewer.layout;
  const std::int16_t bits = viewer.header.bitsPerPixel;
  const bool banked = isSuperVga(viewer.state.adapter);
  const auto work = std::unique_ptr<RowWork>(new RowWork);  // left uninitialised: filled before use
  const std::uint32_t planeRowTakes = leastCodes(cursor.decodedLength);
  const std::int16_t planes = isPlanar(bits) && !banked ? bits : 1;
  // A height of 0 or less is outside the format: such a picture has no rows to draw.
  while (static_cast<std::int16_t>(cursor.rowIndex) < layout.screenHeight && cursor.rowsLeft > 0) {
    FarPtr source{cursor.sourceSegment, cursor.sourceOffset};
    if (isRunLength(viewer)) cursor.sourceStride = 0;
    const auto rowsAfter = static_cast<std::uint32_t>(
        smaller(static_cast<std::int16_t>(layout.screenHeight - cursor.rowIndex), cursor.rowsLeft) - 1);
    const std::uint32_t planeRowsAfter = rowsAfter * static_cast<std::uint32_t>(planes);
    work->reader.startRow(planeRowsAfter * planeRowTakes);
    if (banked) {
      drawBankedRow(machine, viewer, bankedRowOffset(layout, cursor.rowIndex),
                    bankedRowBank(layout, cursor.rowIndex), source, *work);
    } else if (isOnePlane(bits)) {
      writeRow(machine, viewer, FarPtr{layout.videoSegment, layout.rowTable[cursor.rowIndex]},
               source, *work);
    } else if (isPlanar(bits)) {
      const FarPtr destination{layout.videoSegment, layout.rowTable[cursor.rowIndex]};
      for (std::int16_t plane = 0; plane < bits; ++plane) {
        setMapMask(machine, static_cast<std::uint8_t>(1u << plane));
        work->reader.startRow((planeRowsAfter + static_cast<std::uint32_t>(bits - 1 - plane)) * planeRowTakes);
        source = writeRow(machine, viewer, destination, source, *work);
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
