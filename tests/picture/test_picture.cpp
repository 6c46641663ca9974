/*
 * Builds small picture programs in memory for tests. A TestPicture, filled by hand or by
 * bytePicture, is laid out by imageBytes as header, palette and stored rows. That image then goes
 * one of two ways: exeBytes puts an MZ header in front of it, and loadInto copies it bare into the
 * scripted machine's memory. Sizes and offsets are written as given, so a test can describe an
 * inconsistent picture.
 */
#include "test_picture.h"

#include <algorithm>

#include "machine_services/program_prefix.h"
#include "picture/records/image_layout.h"

namespace picture_test {

namespace {
// Stores the low byte first: A000h becomes 00h, A0h. Both bytes must already exist, as the vector
// is not grown.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t word) {
  bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
}
}  // namespace

std::vector<std::uint8_t> TestPicture::greyRamp() {
  std::vector<std::uint8_t> ramp(768);
  for (int i = 0; i < 768; ++i) ramp[i] = static_cast<std::uint8_t>(i / 3);
  return ramp;
}

std::vector<std::uint8_t> imageBytes(const TestPicture& picture) {
  std::vector<std::uint8_t> image(picture::kRowsOffset, 0);
  image[0] = 0xE9;
  image[1] = 0x9A;
  image[2] = 0x14;
  putWord(image, 3, picture::kHeaderSignature);
  putWord(image, 5, 1);
  putWord(image, 7, 5);
  putWord(image, 9, picture::kStoredDataOffset);
  putWord(image, 11, static_cast<std::uint16_t>(picture.width));
  putWord(image, 13, static_cast<std::uint16_t>(picture.height));
  putWord(image, 15, static_cast<std::uint16_t>(picture.bytesPerRow));
  putWord(image, 17, static_cast<std::uint16_t>(picture.bitsPerPixel));
  putWord(image, 19, static_cast<std::uint16_t>(picture.rowEncoding));
  const std::string creator = "ImagoLithoCraft 7.0";
  std::copy(creator.begin(), creator.end(), image.begin() + 29);
  // The palette must fit between its offset and the end of the presized image; copy does not
  // extend the vector.
  std::copy(picture.palette.begin(), picture.palette.end(), image.begin() + picture::kPaletteOffset);
  image.insert(image.end(), picture.rows.begin(), picture.rows.end());
  return image;
}

std::vector<std::uint8_t> exeBytes(const TestPicture& picture) {
  const std::vector<std::uint8_t> image = imageBytes(picture);
  std::vector<std::uint8_t> file(picture::kMzHeaderBytes, 0);
  const std::size_t size = file.size() + image.size();
  file[0] = 'M';
  file[1] = 'Z';
  // MZ counts 512-byte pages, rounded up, and the bytes used in the last one: 1025 bytes give 3
  // pages and 1 byte.
  putWord(file, 2, static_cast<std::uint16_t>(size % 512));
  putWord(file, 4, static_cast<std::uint16_t>((size + 511) / 512));
  // Header length in 16-byte paragraphs, 64 bytes here; it has to agree with kMzHeaderBytes.
  putWord(file, 8, 4);
  putWord(file, 12, 0xFFFF);
  putWord(file, 14, picture::kInitialSs);
  putWord(file, 16, picture::kInitialSp);
  putWord(file, 24, 0x40);
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

void loadInto(RecordingMachine& machine, const TestPicture& picture, const std::string& tail) {
  const std::vector<std::uint8_t> image = imageBytes(picture);
  const std::uint32_t base = RecordingMachine::linear(
      static_cast<std::uint16_t>(machine.psp + machine_services::kPrefixParagraphs), 0);
  std::copy(image.begin(), image.end(), machine.memory.begin() + base);
  machine.pokeWord(machine.psp, machine_services::kMemoryTopField, kTopOfMemory);
  machine.setCommandTail(tail);
}

std::vector<std::uint8_t> encodeRunLength(const std::vector<std::uint8_t>& row) {
  std::vector<std::uint8_t> codes;
  std::size_t i = 0;
  while (i < row.size()) {
    std::size_t n = 1;
    while (i + n < row.size() && row[i + n] == row[i] && n < 63) ++n;
    // A literal of C0h or more would read as a run code, so C5h alone becomes C1h C5h. Runs stop
    // at 63, the largest count six bits hold: 64 bytes of 05h become FFh 05h 05h.
    if (n > 1 || row[i] >= 0xC0) {
      codes.push_back(static_cast<std::uint8_t>(0xC0 | n));
      codes.push_back(row[i]);
    } else {
      codes.push_back(row[i]);
    }
    i += n;
  }
  return codes;
}

TestPicture bytePicture(std::int16_t width, std::int16_t height, bool runLength,
                        std::uint8_t (*pattern)(int x, int y)) {
  TestPicture p;
  p.width = width;
  p.height = height;
  p.bytesPerRow = width;
  p.bitsPerPixel = 8;
  p.rowEncoding = runLength ? 2 : 1;
  for (int y = 0; y < height; ++y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) row[x] = pattern(x, y);
    // Rows are encoded one at a time, so no run crosses a row boundary.
    if (runLength) row = encodeRunLength(row);
    p.rows.insert(p.rows.end(), row.begin(), row.end());
  }
  return p;
}

}  // namespace picture_test
