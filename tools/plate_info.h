#pragma once
// What `mkplate --info` tells of a picture program file: its picture's size, depth, row
// encoding and the kind of its palette.
#include <cstdint>
#include <span>
#include <string>

namespace tools {

// The bytes of a picture program file that the description reads: the MZ header and the
// PictureHeader with its palette.
inline constexpr std::size_t kInfoBytes = 64 + 3 + 819;

// A few lines about the file, from its first kInfoBytes bytes (or all of a shorter file) and
// its size; empty with `error` set when it is not a picture program.
std::string describePictureProgram(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                   std::string& error);

// The same for a file, reading no more of it than that.
std::string describePictureProgramFile(const std::string& path, std::string& error);

}  // namespace tools
