/*
 * Turns a grey or indexed picture into the bytes of a DOS executable that carries its own viewer.
 * A grey picture is first reduced to palette indices and given a grey palette, then takes the same
 * path as an indexed one: checks, row packing, optional run-length coding, assembly. The rows are
 * encoded before the file buffer exists, because their length fixes its size. The writers of the
 * fixed parts then fill that buffer in place without range checks, so it must already have its
 * full length. Failures come back as text in the result, with ok left false.
 */
#include "tools/builder/plate_builder.h"

#include <algorithm>
#include <cstring>

#include "picture/dos_viewer/viewer_image.h"
#include "picture/header.h"
#include "picture/records/image_layout.h"
#include "picture/records/picture_header.h"

namespace tools {

namespace {

constexpr std::size_t kStackBytes = 512;
constexpr std::uint16_t kMzPageBytes = 512;

// Low byte first, as the 8086 reads words: 0A00h is stored as 00h, 0Ah. It overwrites bytes that
// must already exist; it does not grow the vector.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// 5 to 7 bits are refused here because rawRowsBytes counts several planes only for 2 to 4 bits.
bool validDepth(int bits) { return bits == 1 || bits == 2 || bits == 3 || bits == 4 || bits == 8; }

void writeMzHeader(std::vector<std::uint8_t>& file) {
  const std::size_t size = file.size();
  file[0] = 'M';
  file[1] = 'Z';
  // The length is split into the bytes used in the last 512-byte page and the number of pages,
  // counting a partial one. 1300 bytes give 276 and 3; an exact 1024 gives 0 and 2, where 0 means
  // the last page is full.
  putWord(file, 2, static_cast<std::uint16_t>(size % kMzPageBytes));
  putWord(file, 4, static_cast<std::uint16_t>((size + kMzPageBytes - 1) / kMzPageBytes));
  putWord(file, 6, 0);       // relocations
  putWord(file, 8, picture::kMzHeaderBytes / 16);
  putWord(file, 10, 0);      // minimum extra paragraphs
  putWord(file, 12, 0xFFFF);  // maximum extra paragraphs
  putWord(file, 14, picture::kInitialSs);
  putWord(file, 16, picture::kInitialSp);
  putWord(file, 18, 0);  // checksum
  putWord(file, 20, 0);  // IP
  putWord(file, 22, 0);  // CS
  putWord(file, 24, picture::kMzHeaderBytes);
  putWord(file, 26, 0);  // overlay
}

void writePictureHeader(std::vector<std::uint8_t>& file, const IndexedPicture& picture,
                        bool runLength) {
  const int bits = picture.bitsPerPixel;
  const std::size_t base = picture::kMzHeaderBytes;
  const std::size_t header = base + picture::kHeaderOffset;
  // Entry: a near jump over the header to the viewer's start.
  const auto displacement = static_cast<std::uint16_t>(picture::kEntryTarget - 3);
  // E9h takes a displacement counted from the end of its own three bytes, hence the 3 subtracted
  // from the target. That sum holds for a jump at image offset 0, where the zero CS and IP start
  // execution.
  file[base + picture::kEntryOffset] = 0xE9;
  putWord(file, base + picture::kEntryOffset + 1, displacement);

  putWord(file, header, picture::kHeaderSignature);
  putWord(file, header + 2, kVersionMajor);
  putWord(file, header + 4, kVersionMinor);
  putWord(file, base + picture::kDataOffsetField, picture::kStoredDataOffset);
  putWord(file, base + picture::kWidthField, static_cast<std::uint16_t>(picture.width));
  putWord(file, base + picture::kHeightField, static_cast<std::uint16_t>(picture.height));
  // For 2 to 4 bits this is the length of one plane row, not of the whole picture row: 10 pixels
  // at 4 bits store 2 here, though the row takes 8 bytes.
  putWord(file, base + picture::kBytesPerRowField,
          static_cast<std::uint16_t>(storedRowBytes(picture.width, bits)));
  putWord(file, base + picture::kBitsPerPixelField, static_cast<std::uint16_t>(bits));
  putWord(file, base + picture::kRowEncodingField, runLength ? 2 : 1);
  // 8 reserved bytes stay zero; then the creator, zero-filled.
  const std::size_t creator = header + 26;
  std::memcpy(&file[creator], kCreator, sizeof kCreator - 1);
  // Copies whatever length the palette has, so buildPictureProgram must have checked its size
  // first, or the bytes after the field would be overwritten.
  std::copy(picture.palette.begin(), picture.palette.end(),
            file.begin() + static_cast<std::ptrdiff_t>(base + picture::kPaletteOffset));
}

// The viewer's region, as assembled.
void writeViewer(std::vector<std::uint8_t>& file) {
  // The viewer keeps the same offset in the new image as in its source, with only the MZ header's
  // length added for the file position. The copy stops at the stack, which stays zero.
  const std::span<const std::uint8_t> image = picture::dosViewerImage();
  std::copy(image.begin() + picture::kViewerOffset, image.begin() + picture::kStackOffset,
            file.begin() + static_cast<std::ptrdiff_t>(picture::kMzHeaderBytes + picture::kViewerOffset));
}

}  // namespace

std::vector<std::uint8_t> greyPalette(int bitsPerPixel) {
  std::vector<std::uint8_t> palette(picture::kPaletteBytes, 0);
  if (bitsPerPixel <= 1) return palette;
  const int entries = bitsPerPixel >= 8 ? 256 : 1 << bitsPerPixel;
  for (int k = 0; k < entries; ++k) {
    // Rounds k * 255 / (entries - 1) to the nearest level, doubled to stay in integers. With 8
    // entries, k = 2 gives 1027 / 14 = 73; with 256 entries each level equals its index.
    const auto level = static_cast<std::uint8_t>((k * 255 * 2 + (entries - 1)) / (2 * (entries - 1)));
    for (int c = 0; c < 3; ++c) palette[static_cast<std::size_t>(k * 3 + c)] = level;
  }
  return palette;
}

std::uint8_t quantise(std::uint8_t grey, int bitsPerPixel) {
  if (bitsPerPixel >= 8) return grey;
  if (bitsPerPixel <= 1) return grey >= 128 ? 1 : 0;
  const int top = (1 << bitsPerPixel) - 1;
  // Adding 127 rounds to the nearest step instead of down. At 2 bits, grey 42 gives 253 / 255 = 0
  // and grey 43 gives 256 / 255 = 1, whose palette level is 85.
  return static_cast<std::uint8_t>((grey * top + 127) / 255);
}

int storedRowBytes(int width, int bitsPerPixel) {
  return bitsPerPixel >= 8 ? width : (width + 7) / 8;
}

std::vector<std::uint8_t> packIndexRow(std::span<const std::uint8_t> indexRow, int bitsPerPixel) {
  const int width = static_cast<int>(indexRow.size());
  if (bitsPerPixel >= 8) return {indexRow.begin(), indexRow.end()};
  const int planes = bitsPerPixel;
  const auto planeBytes = static_cast<std::size_t>(storedRowBytes(width, bitsPerPixel));
  std::vector<std::uint8_t> row(planeBytes * static_cast<std::size_t>(planes), 0);
  // Each pixel scatters its bits over the planes at the same byte and bit position. At 4 bits and
  // width 10, value 5 at x = 9 has mask 40h and sets it in bytes 1 and 5, for planes 0 and 2. Bits
  // above the depth are dropped.
  for (int x = 0; x < width; ++x) {
    const std::uint8_t value = indexRow[static_cast<std::size_t>(x)];
    const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
    for (int p = 0; p < planes; ++p) {
      if ((value >> p) & 1) row[static_cast<std::size_t>(p) * planeBytes + static_cast<std::size_t>(x / 8)] |= mask;
    }
  }
  return row;
}

std::size_t rawRowsBytes(int width, int height, int bitsPerPixel) {
  const int planes = bitsPerPixel >= 2 && bitsPerPixel <= 4 ? bitsPerPixel : 1;
  return static_cast<std::size_t>(storedRowBytes(width, bitsPerPixel)) *
         static_cast<std::size_t>(planes) * static_cast<std::size_t>(height);
}

std::size_t leastRunLengthRowsBytes(int width, int height, int bitsPerPixel) {
  constexpr std::size_t kLongestRun = picture::kRunCount;
  const auto rowBytes = static_cast<std::size_t>(storedRowBytes(width, bitsPerPixel));
  const std::size_t perRow = 2 * ((rowBytes + kLongestRun - 1) / kLongestRun);
  // Raw size over row size gives the number of separately coded rows, planes included. 640 by 480
  // at 4 bits has 1920 rows of 80 bytes, each at least two runs or 4 bytes, so 7680 in all. The
  // width must be at least 1, since rowBytes is the divisor.
  return rawRowsBytes(width, height, bitsPerPixel) / rowBytes * perRow;
}

void appendRunLength(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t value = bytes[i];
    std::size_t run = 1;
    while (i + run < bytes.size() && run < picture::kRunCount && bytes[i + run] == value) ++run;
    // A lone value with both mark bits set would read back as a run code, so it is written as a
    // run of one. 05 05 05 C1 07 becomes C3 05 C1 C1 07.
    if (run == 1 && (value & picture::kRunMark) != picture::kRunMark) {
      out.push_back(value);
    } else {
      out.push_back(static_cast<std::uint8_t>(picture::kRunMark | run));
      out.push_back(value);
    }
    i += run;
  }
}

BuildResult buildPictureProgram(const GreyPicture& picture, const PlateOptions& options) {
  IndexedPicture indexed;
  indexed.width = picture.width;
  indexed.height = picture.height;
  indexed.bitsPerPixel = options.bitsPerPixel;
  indexed.pixels = picture.pixels;
  // The depth has not been checked yet: an unsupported one passes through here and greyPalette,
  // and is then refused by the other overload.
  for (std::uint8_t& value : indexed.pixels) value = quantise(value, options.bitsPerPixel);
  indexed.palette = greyPalette(options.bitsPerPixel);
  return buildPictureProgram(indexed, options.runLength);
}

BuildResult buildPictureProgram(const IndexedPicture& picture, bool runLength) {
  BuildResult result;
  const int bits = picture.bitsPerPixel;
  if (!validDepth(bits)) {
    result.error = "a picture program holds 1, 2, 3, 4 or 8 bits per pixel, not " +
                   std::to_string(bits);
    return result;
  }
  // The limit also keeps both sides within the header's 16-bit fields.
  if (picture.width < 1 || picture.height < 1 || picture.width > kMaxPictureSide ||
      picture.height > kMaxPictureSide) {
    result.error = "the picture is " + std::to_string(picture.width) + " by " +
                   std::to_string(picture.height) + " pixels; each side must be 1 to " +
                   std::to_string(kMaxPictureSide);
    return result;
  }
  const auto width = static_cast<std::size_t>(picture.width);
  const auto height = static_cast<std::size_t>(picture.height);
  // The row loop slices pixels by width and height alone, so a shorter vector would be read past
  // its end.
  if (picture.pixels.size() != width * height) {
    result.error = "the picture holds " + std::to_string(picture.pixels.size()) +
                   " pixels, not width times height";
    return result;
  }
  if (picture.palette.size() != picture::kPaletteBytes) {
    result.error = "the palette holds " + std::to_string(picture.palette.size()) +
                   " bytes, not 768";
    return result;
  }

  // Rows first, stopping as soon as they no longer fit in memory.
  std::vector<std::uint8_t> rows;
  for (std::size_t y = 0; y < height; ++y) {
    const std::vector<std::uint8_t> row =
        packIndexRow(std::span(picture.pixels).subspan(y * width, width), bits);
    if (runLength) {
      const auto planeBytes = static_cast<std::size_t>(storedRowBytes(picture.width, bits));
      // Each plane row is coded on its own, so no run crosses a plane or row boundary;
      // leastRunLengthRowsBytes counts on the same split. At 8 bits and 1 bit the loop runs once.
      for (std::size_t at = 0; at < row.size(); at += planeBytes) {
        appendRunLength(std::span(row).subspan(at, planeBytes), rows);
      }
    } else {
      rows.insert(rows.end(), row.begin(), row.end());
    }
    // Checking after each row bounds the excess to one row's codes, however large the picture is.
    if (rows.size() > kMaxRowsBytes) {
      result.error = "the picture is too large: its rows take more than the " +
                     std::to_string(kMaxRowsBytes) + " bytes that a picture program has room for in the " +
                     std::to_string(kMaxImageBytes / 1024) + " KB of conventional memory it is loaded into";
      return result;
    }
  }

  const std::size_t imageBytes = picture::kRowsOffset + rows.size();
  // The zero fill also supplies the stack area, the reserved header bytes and the padding after
  // the creator, which nothing writes later.
  result.file.assign(picture::kMzHeaderBytes + imageBytes, 0);
  std::copy(rows.begin(), rows.end(),
            result.file.begin() +
                static_cast<std::ptrdiff_t>(picture::kMzHeaderBytes + picture::kRowsOffset));
  // Takes the page counts from the vector's size, so the rows must already be included in it.
  writeMzHeader(result.file);
  writePictureHeader(result.file, picture, runLength);
  writeViewer(result.file);
  static_assert(picture::kStackOffset + kStackBytes == picture::kRowsOffset);
  result.ok = true;
  return result;
}

}  // namespace tools
