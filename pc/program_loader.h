#pragma once
// What DOS does with a program file: for an MZ program, checks the header against the file,
// builds the program segment prefix with the command tail, and places the load image after it
// with its relocations; a .COM program's bytes go after the prefix in its own segment.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine_services/program_prefix.h"
#include "pc/pc.h"

namespace pc {

inline constexpr std::uint16_t kProgramPrefixSegment = 0x0800;
inline constexpr std::uint16_t kTopOfMemorySegment = 0xA000;
inline constexpr std::size_t kCommandTailMax = 126;
inline constexpr std::size_t kMzFixedHeaderBytes = 28;  // the fields up to the overlay number

// The bytes of an MZ file its header's size fields take in: `pages` of 512 bytes, the last of
// them holding `lastPageBytes` (0: all 512).
std::size_t mzProgramBytes(std::uint16_t pages, std::uint16_t lastPageBytes);

// The fixed fields of an MZ header, as DOS reads them.
struct MzHeader {
  std::uint16_t relocationCount = 0;
  std::uint16_t minExtraParagraphs = 0;
  std::uint16_t relocationTable = 0;
  std::uint16_t initialSs = 0, initialSp = 0, initialIp = 0, initialCs = 0;  // before relocation
  std::size_t programBytes = 0;  // what the size fields take in, header included
  std::size_t headerBytes = 0;
};

// Reads the header at the start of `file` (its first kMzFixedHeaderBytes are enough) and checks
// its fields against each other; empty, or why the file is refused. Whether the file holds all of
// `programBytes` is the caller's to check.
std::string readMzHeader(std::span<const std::uint8_t> file, MzHeader& header);

// The largest load image that fits in conventional memory above our program segment prefix.
inline constexpr std::size_t kMaxImageBytes =
    std::size_t{kTopOfMemorySegment - kProgramPrefixSegment} * 16 - machine_services::kPrefixBytes;

// The command tail as DOS passes it: a blank, then the arguments joined by single blanks, cut at
// 126 characters; empty without arguments.
std::string buildCommandTail(std::span<const std::string> arguments);

// Where the program starts, as DOS hands it the processor.
struct ProgramEntry {
  std::uint16_t cs = 0, ip = 0, ss = 0, sp = 0;
};

// Loads the MZ program `file` into `conventional` (memory from address 0) with its prefix at
// `prefixSegment`; `entry` gets its initial CS:IP and SS:SP, relocated. On a refusal nothing in
// memory is changed.
LoadResult loadProgram(std::span<const std::uint8_t> file, std::span<const std::string> arguments,
                       std::span<std::uint8_t> conventional, std::uint16_t prefixSegment,
                       ProgramEntry* entry = nullptr);

// The largest .COM program DOS loads: its segment less the prefix (65,280 bytes).
inline constexpr std::size_t kMaxComBytes = 0x10000 - machine_services::kPrefixBytes;
inline constexpr std::uint16_t kComEntryOffset = 0x0100;
inline constexpr std::uint16_t kComStackPointer = 0xFFFE;  // a zero word there: RET reaches INT 20h

// Whether DOS takes a file of this name (a path will do) for a .COM program when it has no MZ
// signature: the name ends in .COM, in any case.
bool isComName(std::string_view name);

// Loads the .COM program `file` at PSP:0100h.
LoadResult loadComProgram(std::span<const std::uint8_t> file,
                          std::span<const std::string> arguments,
                          std::span<std::uint8_t> conventional, std::uint16_t prefixSegment,
                          ProgramEntry* entry);

}  // namespace pc
