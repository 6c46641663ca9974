/*
 * Turns the first bytes of a picture program into a few lines of text about its picture. The file
 * function reads at most kInfoBytes and finds the file's size, then hands both to the function
 * that works on bytes alone. That one checks length and signatures before it decodes any field,
 * then compares the size in the MZ header with the real one. Failure travels through the error
 * string, with an empty result.
 */
#include "tools/plate_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "picture/header.h"
#include "pc/program_loader.h"
#include "picture/records/image_layout.h"
#include "tools/builder/plate_builder.h"

namespace tools {

namespace {

// The four levels an EGA colour channel can have, a third of full brightness apart.
constexpr std::uint8_t kEgaLevels[] = {0x00, 0x55, 0xAA, 0xFF};

// Reads a little-endian signed word, counted from the end of the MZ header: bytes 40 01 give 320,
// FF FF give -1. Nothing is checked here, so the caller must first know that head is long enough.
int word(std::span<const std::uint8_t> head, std::size_t imageOffset) {
  const std::size_t at = picture::kMzHeaderBytes + imageOffset;
  return static_cast<std::int16_t>(head[at] | (head[at + 1] << 8));
}

std::string withCommas(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// Each flag starts true and is struck out by the first entry that breaks it. The answers go from
// narrow to wide: the ramp is itself grey, so it must be asked about before grey. The palette must
// hold three bytes for each entry looked at.
std::string paletteKind(std::span<const std::uint8_t> palette, int bits) {
  if (bits == 1) return "none (a 1-bit picture is shown in the mode's own colours)";
  // 2 to 4 bits use the first 2^bits entries; the viewer shows every other depth as 8 bits.
  const bool planar = bits >= 2 && bits <= 4;
  // 4 bits look at 16 entries, 8 bits at 256.
  const int entries = planar ? 1 << bits : 256;
  const std::vector<std::uint8_t> ramp = greyPalette(planar ? bits : 8);
  bool isRamp = true, grey = true, ega = true;
  for (int i = 0; i < entries; ++i) {
    const std::uint8_t* rgb = &palette[static_cast<std::size_t>(i * 3)];
    for (int c = 0; c < 3; ++c) {
      isRamp = isRamp && rgb[c] == ramp[static_cast<std::size_t>(i * 3 + c)];
      ega = ega && std::memchr(kEgaLevels, rgb[c], sizeof kEgaLevels) != nullptr;
    }
    grey = grey && rgb[0] == rgb[1] && rgb[1] == rgb[2];
  }
  const std::string count = std::to_string(entries);
  if (isRamp) return "the grey ramp (" + count + " entries)";
  if (grey) return count + " grey levels of its own";
  // EGA colours are named only for 2 to 4 bits; an 8-bit palette made of them counts as colours of
  // its own.
  if (ega && planar) return count + " entries of EGA colours";
  return count + " colours of its own";
}

}  // namespace

std::string describePictureProgram(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                   std::string& error) {
  // The length comes first, because the reads after it, here and below, rely on it. The cast is
  // needed since word is signed: a signature with its top bit set would otherwise compare as
  // negative.
  if (head.size() < kInfoBytes || head[0] != 'M' || head[1] != 'Z' ||
      static_cast<std::uint16_t>(word(head, picture::kHeaderOffset)) != picture::kHeaderSignature) {
    error = "not a picture program (no picture header after the MZ header)";
    return {};
  }
  const int width = word(head, picture::kWidthField);
  const int height = word(head, picture::kHeightField);
  const int bits = word(head, picture::kBitsPerPixelField);
  const bool runLength = word(head, picture::kRowEncodingField) == picture::kRunLengthRows;
  const std::size_t creatorAt = picture::kMzHeaderBytes + picture::kHeaderOffset + 26;
  std::string creator;
  // The name ends at a zero byte or at its full length, whichever comes first. Unprintable bytes
  // become question marks, so none of them reaches the user's terminal.
  for (std::size_t i = 0; i < kCreatorBytes && head[creatorAt + i] != 0; ++i) {
    const char c = static_cast<char>(head[creatorAt + i]);
    creator.push_back(c >= ' ' && c <= '~' ? c : '?');
  }
  // The MZ header is read as plate's loader reads it, so that the two refuse the same files. The
  // program is as long as the header says (DOS loads no more); a shorter file is cut off, as plate
  // finds too. A device or FIFO (size 0) has no size to check.
  pc::MzHeader header;
  if (error = pc::readMzHeader(head, header); !error.empty()) return {};
  const std::uint64_t programBytes = header.programBytes;
  // Only a shorter file is refused: with 50,000 bytes in the header, a file of 49,999 is truncated
  // and one of 60,000 is accepted.
  if (fileSize != 0 && fileSize < programBytes) {
    error = "truncated program file: the MZ header gives " + withCommas(programBytes) +
            " bytes, the file has " + withCommas(fileSize);
    return {};
  }
  // The sizes are unsigned, so a program that ends before its rows would wrap to a huge count
  // without this test; it reports 0.
  const std::uint64_t rows = programBytes > picture::kMzHeaderBytes + picture::kRowsOffset
                                 ? programBytes - picture::kMzHeaderBytes - picture::kRowsOffset
                                 : 0;
  std::string text;
  text += "picture program, viewer " + std::to_string(word(head, picture::kHeaderOffset + 2)) + "." +
          std::to_string(word(head, picture::kHeaderOffset + 4)) + ", made by " +
          (creator.empty() ? "an unnamed tool" : creator) + "\n";
  text += "size: " + std::to_string(width) + " by " + std::to_string(height) + " pixels\n";
  text += "depth: " + std::to_string(bits) + (bits == 1 ? " bit" : " bits") + " per pixel\n";
  text += "encoding: " + std::string(runLength ? "run-length rows" : "raw rows") + ", " +
          withCommas(rows) + " bytes\n";
  text += "palette: " +
          paletteKind(head.subspan(picture::kMzHeaderBytes + picture::kPaletteOffset, picture::kPaletteBytes),
                      bits) +
          "\n";
  return text;
}

// The error string must be empty on entry: it is not cleared here, and old text in it would count
// as a failure.
std::string describePictureProgramFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open it: ") + std::strerror(errno);
    return {};
  }
  // Zeroed, so that if fstat fails the file does not pass for a regular one and its size is left
  // unchecked.
  struct stat info {};
  std::vector<std::uint8_t> head(kInfoBytes);
  std::size_t got = 0;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    error = "cannot read it: it is a directory";
  } else {
    // One read may bring less than was asked for, as from a pipe, so it goes on until the buffer
    // is full or the input ends.
    while (got < head.size()) {
      const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = std::string("cannot read it: ") + std::strerror(errno);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  if (!error.empty()) return {};
  // Cut to what was read, so that a short file fails the length check instead of having its zero
  // padding read as fields.
  head.resize(got);
  // A device or FIFO has no size to tell: its header is taken at its word.
  const std::uint64_t size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  return describePictureProgram(head, size, error);
}

}  // namespace tools
