/*
 * Turns the bytes of a DOS program file into a memory image ready to run and gives the register
 * values to start it with. An MZ file goes through readMzHeader, whose checked fields loadProgram
 * then holds against the file and the memory before it writes prefix, image and relocations. A
 * .COM file has no header to read, so loadComProgram checks only sizes. Both build the prefix the
 * same way, and both finish their checks before the first write.
 */
#include "pc/program_loader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace pc {

using namespace machine_services;

namespace {

// Reads a little-endian word: bytes 34h 12h give 1234h. There is no bounds check, so the caller
// must know that `at + 1` lies inside `bytes`.
std::uint16_t wordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

LoadResult refuse(std::string why) { return {.ok = false, .error = std::move(why)}; }

// Expects a tail already cut by buildCommandTail: its length must fit the single length byte, and
// a carriage return follows the text. The length byte does not count that carriage return.
void buildPrefix(std::uint8_t* psp, const std::string& tail) {
  std::memset(psp, 0, kPrefixBytes);
  psp[kExitCallField] = 0xCD;  // INT 20h
  psp[kExitCallField + 1] = 0x20;
  psp[kMemoryTopField] = static_cast<std::uint8_t>(kTopOfMemorySegment & 0xFF);
  psp[kMemoryTopField + 1] = static_cast<std::uint8_t>(kTopOfMemorySegment >> 8);
  psp[kDosCallField] = 0xCD;  // INT 21h, RETF
  psp[kDosCallField + 1] = 0x21;
  psp[kDosCallField + 2] = 0xCB;
  std::memset(psp + kFirstFcbNameField, ' ', kFcbNameBytes);  // unnamed
  std::memset(psp + kSecondFcbNameField, ' ', kFcbNameBytes);
  psp[kTailLength] = static_cast<std::uint8_t>(tail.size());
  std::memcpy(psp + kTailText, tail.data(), tail.size());
  psp[kTailText + tail.size()] = 0x0D;
}

}  // namespace

bool isComName(std::string_view name) {
  constexpr std::string_view kCom = ".com";
  if (name.size() < kCom.size()) return false;
  const std::string_view end = name.substr(name.size() - kCom.size());
  return std::equal(end.begin(), end.end(), kCom.begin(), [](char a, char b) {
    // tolower is undefined for negative values, which a plain char above 7Fh can be, hence the
    // cast.
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

// 3 pages with 100 bytes in the last give 1536 - 412 = 1124. Needs at least one page and fewer
// than 512 last-page bytes, which readMzHeader checks before it calls.
std::size_t mzProgramBytes(std::uint16_t pages, std::uint16_t lastPageBytes) {
  return std::size_t{pages} * 512 - (lastPageBytes == 0 ? 0 : 512 - lastPageBytes);
}

std::string buildCommandTail(std::span<const std::string> arguments) {
  std::string tail;
  // Arguments are copied without quoting, so one that holds a blank looks like two to the program.
  for (const std::string& argument : arguments) {
    tail += ' ';
    tail += argument;
  }
  if (tail.size() > kCommandTailMax) tail.resize(kCommandTailMax);
  return tail;
}

// Fields are stored in `header` as they are read, before the checks, so after a refusal its
// contents mean nothing.
std::string readMzHeader(std::span<const std::uint8_t> file, MzHeader& header) {
  if (file.size() < kMzFixedHeaderBytes) {
    return "not a DOS program: " + std::to_string(file.size()) +
           " bytes is too short for an MZ header";
  }
  if (file[0] != 'M' || file[1] != 'Z') return "not a DOS program: no MZ signature";
  const std::uint16_t lastPageBytes = wordAt(file, 2);
  const std::uint16_t pages = wordAt(file, 4);
  header.relocationCount = wordAt(file, 6);
  const std::uint16_t headerParagraphs = wordAt(file, 8);
  header.minExtraParagraphs = wordAt(file, 10);
  header.initialSs = wordAt(file, 14);
  header.initialSp = wordAt(file, 16);
  header.initialIp = wordAt(file, 20);
  header.initialCs = wordAt(file, 22);
  header.relocationTable = wordAt(file, 24);
  if (pages == 0 || lastPageBytes >= 512) {
    return "malformed MZ header: " + std::to_string(pages) + " pages with " +
           std::to_string(lastPageBytes) + " bytes in the last";
  }
  header.programBytes = mzProgramBytes(pages, lastPageBytes);
  header.headerBytes = std::size_t{headerParagraphs} * 16;
  // The upper bound keeps the image size, program less header, from wrapping below zero in
  // loadProgram.
  if (header.headerBytes < kMzFixedHeaderBytes || header.headerBytes > header.programBytes) {
    return "malformed MZ header: its header size is " + std::to_string(header.headerBytes) +
           " bytes, which a program of " + std::to_string(header.programBytes) +
           " bytes cannot have (at least " + std::to_string(kMzFixedHeaderBytes) +
           ", at most the program's size)";
  }
  // Each entry takes four bytes: a table at 28 with 2 entries ends at 36 and needs a header of 48.
  // Without entries the table's offset is ignored.
  if (header.relocationCount > 0 &&
      std::size_t{header.relocationTable} + std::size_t{header.relocationCount} * 4 >
          header.headerBytes) {
    return "malformed MZ header: the relocation table runs past the header";
  }
  return {};
}

LoadResult loadProgram(std::span<const std::uint8_t> file, std::span<const std::string> arguments,
                       std::span<std::uint8_t> conventional, std::uint16_t prefixSegment,
                       ProgramEntry* start) {
  // The header's own size is told apart first: a file read only as far as a header that makes no
  // sense is not cut off.
  MzHeader header;
  if (std::string why = readMzHeader(file, header); !why.empty()) return refuse(std::move(why));
  const std::size_t programBytes = header.programBytes;
  const std::size_t headerBytes = header.headerBytes;
  const std::uint16_t relocationCount = header.relocationCount;
  const std::uint16_t relocationTable = header.relocationTable;
  const std::uint16_t minExtraParagraphs = header.minExtraParagraphs;
  // With this passed, the header, relocation table and image all lie inside `file`. Bytes beyond
  // `programBytes` are allowed and not loaded.
  if (programBytes > file.size()) {
    return refuse("truncated program file: the MZ header gives " + std::to_string(programBytes) +
                  " bytes, the file has " + std::to_string(file.size()));
  }
  const std::size_t imageBytes = programBytes - headerBytes;
  const std::size_t imageParagraphs = (imageBytes + 15) / 16;
  const std::size_t neededParagraphs = kPrefixBytes / 16 + imageParagraphs + minExtraParagraphs;
  const std::size_t freeParagraphs = kTopOfMemorySegment - std::size_t{prefixSegment};
  // The sum in the second test is always kTopOfMemorySegment, so `conventional` must reach A0000h
  // (655,360 bytes) however small the program is.
  if (neededParagraphs > freeParagraphs ||
      (std::size_t{prefixSegment} + freeParagraphs) * 16 > conventional.size()) {
    return refuse("program too big to fit in memory: it needs " +
                  std::to_string(neededParagraphs * 16) + " bytes, " +
                  std::to_string(freeParagraphs * 16) + " are free");
  }
  // A pass of its own, so that a bad entry is found before memory is touched. An entry is offset,
  // then segment: offset 5 in segment 2 means image byte 37, and byte 38 must exist too.
  for (std::size_t i = 0; i < relocationCount; ++i) {
    const std::size_t entry = relocationTable + i * 4;
    const std::size_t at = std::size_t{wordAt(file, entry + 2)} * 16 + wordAt(file, entry);
    if (at + 2 > imageBytes) {
      return refuse("malformed program: relocation " + std::to_string(i) +
                    " points outside the load image");
    }
  }

  const auto imageSegment = static_cast<std::uint16_t>(prefixSegment + kPrefixBytes / 16);
  std::uint8_t* psp = conventional.data() + std::size_t{prefixSegment} * 16;
  std::uint8_t* image = conventional.data() + std::size_t{imageSegment} * 16;
  buildPrefix(psp, buildCommandTail(arguments));
  std::memcpy(image, file.data() + headerBytes, imageBytes);
  // Clears the rest of the last paragraph and the extra memory asked for: 100 image bytes and 2
  // extra paragraphs clear 144 - 100 = 44 bytes.
  std::memset(image + imageBytes, 0, (imageParagraphs + minExtraParagraphs) * 16 - imageBytes);
  for (std::size_t i = 0; i < relocationCount; ++i) {
    const std::size_t entry = relocationTable + i * 4;
    const std::size_t at = std::size_t{wordAt(file, entry + 2)} * 16 + wordAt(file, entry);
    // Adds to the word now in memory, not the one in the file, so an entry listed twice is
    // relocated twice. With the image at 0810h, a stored 0010h becomes 0820h.
    const auto fixed = static_cast<std::uint16_t>((image[at] | (image[at + 1] << 8)) + imageSegment);
    image[at] = static_cast<std::uint8_t>(fixed & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(fixed >> 8);
  }
  // The segment sums wrap at 16 bits, so an initial CS of FFF0h with the image at 0810h gives
  // 0800h, the prefix segment.
  if (start != nullptr) {
    *start = {.cs = static_cast<std::uint16_t>(imageSegment + header.initialCs),
              .ip = header.initialIp,
              .ss = static_cast<std::uint16_t>(imageSegment + header.initialSs),
              .sp = header.initialSp};
  }
  return {true, {}};
}

LoadResult loadComProgram(std::span<const std::uint8_t> file,
                          std::span<const std::string> arguments,
                          std::span<std::uint8_t> conventional, std::uint16_t prefixSegment,
                          ProgramEntry* start) {
  if (file.size() > kMaxComBytes) {
    return refuse("program too big for a .COM file: " + std::to_string(file.size()) +
                  " bytes, at most " + std::to_string(kMaxComBytes));
  }
  const std::size_t base = std::size_t{prefixSegment} * 16;
  // The whole 64 KB segment must fit, not just the file, because the stack starts near its top.
  if (base + 0x10000 > conventional.size()) return refuse("program too big to fit in memory");
  std::uint8_t* segment = conventional.data() + base;
  buildPrefix(segment, buildCommandTail(arguments));
  // Must come before the copy, which it would otherwise erase.
  std::memset(segment + kPrefixBytes, 0, 0x10000 - kPrefixBytes);
  std::memcpy(segment + kComEntryOffset, file.data(), file.size());
  if (start != nullptr) {
    *start = {.cs = prefixSegment, .ip = kComEntryOffset, .ss = prefixSegment, .sp = kComStackPointer};
  }
  return {true, {}};
}

}  // namespace pc
