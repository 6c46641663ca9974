// The program loader: MZ header checks, the program segment prefix and the load image.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine_helpers.h"

namespace {

using pc_test::fast;

// Builds small MZ files in memory, loads each into a fresh emulated PC and checks what the loader
// leaves there or why it refuses. makeExe puts a consistent header before an image, usually from
// sampleImage; the refusal cases then spoil one header field or the length. Results are read back
// through the program segment prefix and the image segment. The last test leaves the loader and
// covers DOS print and exit.
struct Relocation {
  std::uint16_t offset;
  std::uint16_t segment;
};

// Writes the low byte first, as MZ header words are stored. The file must already reach past at +
// 1, since nothing here grows it.
void putWord(std::vector<std::uint8_t>& file, std::size_t at, std::uint16_t value) {
  file[at] = static_cast<std::uint8_t>(value & 0xFF);
  file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// An MZ file with a 64-byte header (room for 9 relocations) and `image` after it.
std::vector<std::uint8_t> makeExe(const std::vector<std::uint8_t>& image,
                                  const std::vector<Relocation>& relocations = {},
                                  std::uint16_t minExtra = 0) {
  std::vector<std::uint8_t> file(64 + image.size(), 0);
  file[0] = 'M';
  file[1] = 'Z';
  std::copy(image.begin(), image.end(), file.begin() + 64);
  // Bytes used in the last 512-byte page, then the number of pages rounded up. A 100-byte image
  // makes a 164-byte file: 164 and 1. An exact multiple of 512 gives 0 here, which in the MZ
  // format means a full last page.
  putWord(file, 2, static_cast<std::uint16_t>(file.size() % 512));
  putWord(file, 4, static_cast<std::uint16_t>((file.size() + 511) / 512));
  putWord(file, 6, static_cast<std::uint16_t>(relocations.size()));
  // The header size in 16-byte paragraphs: 4 * 16 = 64, where the image was copied.
  putWord(file, 8, 4);
  putWord(file, 10, minExtra);
  putWord(file, 12, 0xFFFF);
  // The relocation table begins at 1Ch. Nine entries of 4 bytes end exactly at 64; a tenth would
  // overwrite the image.
  putWord(file, 24, 0x1C);
  for (std::size_t i = 0; i < relocations.size(); ++i) {
    putWord(file, 0x1C + 4 * i, relocations[i].offset);
    putWord(file, 0x1C + 4 * i + 2, relocations[i].segment);
  }
  return file;
}

// Bytes go 1, 14, 27 and so on, cut to 8 bits, so neighbours differ and an image loaded a few
// bytes off is noticed.
std::vector<std::uint8_t> sampleImage(std::size_t size) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 1);
  return image;
}

TEST(Loader, PlacesPrefixAndImage) {
  pc::Pc machine(fast());
  const auto image = sampleImage(70'000);  // more than one segment
  const std::vector<std::string> arguments{"/VGA", "/W05"};
  const pc::LoadResult result = machine.load(makeExe(image), arguments);
  ASSERT_TRUE(result.ok) << result.error;
  const std::uint16_t psp = machine.dosProgramPrefix();
  // The prefix takes 256 bytes, which is 10h paragraphs, and the image follows directly.
  EXPECT_EQ(machine.imageSegment(), psp + 0x10);
  EXPECT_EQ(machine.dosProgramPrefix(), psp);
  EXPECT_EQ(machine.readWord(psp, 0), 0x20CD);  // INT 20h
  // The word at offset 2 is the segment just past the program's memory; A000h is the 640 KB limit.
  EXPECT_EQ(machine.readWord(psp, 2), 0xA000);
  // A linear address is needed because a 16-bit offset cannot reach image bytes from 65536 on.
  const std::uint32_t base = static_cast<std::uint32_t>(machine.imageSegment()) * 16;
  for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                        image.size() - 1}) {
    EXPECT_EQ(machine.peek(base + static_cast<std::uint32_t>(i)), image[i]) << i;
  }
}

TEST(Loader, CommandTail) {
  struct Case {
    std::vector<std::string> arguments;
    std::string tail;
  };
  const std::string long200(200, 'x');
  const std::vector<Case> cases{
      {{}, ""},
      {{"/VER"}, " /VER"},
      {{"/VGA", "/FAD", "/W05"}, " /VGA /FAD /W05"},
      {{long200}, " " + long200.substr(0, 125)},  // cut at 126 characters
  };
  for (const Case& c : cases) {
    pc::Pc machine(fast());
    ASSERT_TRUE(machine.load(makeExe(sampleImage(100)), c.arguments).ok);
    const std::uint16_t psp = machine.dosProgramPrefix();
    // The byte at 80h counts the tail's characters, and the text starts at 81h.
    const std::uint8_t length = machine.readByte(psp, 0x80);
    std::string tail;
    for (std::uint16_t i = 0; i < length; ++i) tail += static_cast<char>(machine.readByte(psp, 0x81 + i));
    EXPECT_EQ(tail, c.tail);
    // The closing carriage return is not counted in the length. With the longest tail, 126
    // characters, it lands at 81h + 7Eh = FFh, the last byte of the prefix.
    EXPECT_EQ(machine.readByte(psp, static_cast<std::uint16_t>(0x81 + length)), 0x0D);
  }
}

TEST(Loader, AppliesRelocations) {
  pc::Pc machine(fast());
  auto image = sampleImage(64);
  // The word 1234h, low byte first, stands for a segment in the program; the loader must add the
  // load segment to it.
  image[0x10] = 0x34;
  image[0x11] = 0x12;
  ASSERT_TRUE(machine.load(makeExe(image, {{0x10, 0}}), {}).ok);
  const std::uint16_t fixed = machine.readWord(machine.imageSegment(), 0x10);
  EXPECT_EQ(fixed, static_cast<std::uint16_t>(0x1234 + machine.imageSegment()));
}

TEST(Loader, RefusesBadFiles) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* mentions;
  };
  auto notMz = makeExe(sampleImage(100));
  notMz[0] = 'Z';
  notMz[1] = 'X';
  auto truncated = makeExe(sampleImage(5000));
  // The header still promises 5064 bytes, but only 4364 are left.
  truncated.resize(truncated.size() - 700);
  auto badPages = makeExe(sampleImage(100));
  // A last page cannot use 600 bytes when a page has 512.
  putWord(badPages, 2, 600);
  auto hugeHeader = makeExe(sampleImage(100));
  // 100h paragraphs claim a 4096-byte header in a file of 164 bytes.
  putWord(hugeHeader, 8, 0x100);
  // The relocation at 63h starts on the image's last byte, so its word would end one byte past the
  // 100 loaded. The minimum extra of 9800h paragraphs is 608 KB, too much beside the image and
  // what lies below it.
  const std::vector<Case> cases{
      {"empty", {}, "too short"},
      {"short", {'M', 'Z', 0, 0}, "too short"},
      {"not MZ", notMz, "MZ"},
      {"truncated", truncated, "truncated"},
      {"bad last page", badPages, "malformed"},
      {"header past end", hugeHeader, "header"},
      {"too large", makeExe(sampleImage(640 * 1024 - 0x8000)), "too big"},
      {"minimum extra too large", makeExe(sampleImage(100), {}, 0x9800), "too big"},
      {"relocation outside", makeExe(sampleImage(100), {{0x0063, 0}}), "relocation"},
      {"relocation far outside", makeExe(sampleImage(100), {{0, 0x1000}}), "relocation"},
  };
  for (const Case& c : cases) {
    pc::Pc machine(fast());
    const std::uint8_t before = machine.readByte(machine.dosProgramPrefix(), 0x80);
    const pc::LoadResult result = machine.load(c.file, {});
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.name << ": " << result.error;
    // A refused load must leave the current prefix alone; its tail length stands as the sample.
    EXPECT_EQ(machine.readByte(machine.dosProgramPrefix(), 0x80), before) << c.name;
  }
}

TEST(Loader, ExtraBytesAfterTheProgramAreNotLoaded) {
  pc::Pc machine(fast());
  auto file = makeExe(sampleImage(100));
  file.resize(file.size() + 16, 0xEE);  // beyond what the header gives
  ASSERT_TRUE(machine.load(file, {}).ok);
  EXPECT_NE(machine.readByte(machine.imageSegment(), 100), 0xEE);
}

TEST(DosServices, PrintStopsAtTheDollarAndExitRecordsTheCode) {
  pc::Pc machine(fast());
  std::string printed;
  machine.setOutput([&](std::string_view text) { printed += text; });
  machine.dosPrint("Inappropriate video card.\r\n$ignored");
  machine.dosPrint("no terminator");
  EXPECT_EQ(printed, "Inappropriate video card.\r\nno terminator");
  EXPECT_FALSE(machine.exitCode().has_value());
  machine.dosExit(2);
  EXPECT_EQ(machine.exitCode(), 2);
}

}  // namespace
