#pragma once
// What DOS does with an MZ program file: checks the header against the file, builds the program
// segment prefix with the command tail, and places the load image after it with its relocations.
#include <cstdint>
#include <span>
#include <string>

#include "pc/pc.h"

namespace pc {

inline constexpr std::uint16_t kProgramPrefixSegment = 0x0800;
inline constexpr std::uint16_t kTopOfMemorySegment = 0xA000;
inline constexpr std::size_t kCommandTailMax = 126;

// The command tail as DOS passes it: a blank, then the arguments joined by single blanks, cut at
// 126 characters; empty without arguments.
std::string buildCommandTail(std::span<const std::string> arguments);

// Loads `file` into `conventional` (memory from address 0) with its prefix at `prefixSegment`.
// On a refusal nothing in memory is changed.
LoadResult loadProgram(std::span<const std::uint8_t> file, std::span<const std::string> arguments,
                       std::span<std::uint8_t> conventional, std::uint16_t prefixSegment);

}  // namespace pc
