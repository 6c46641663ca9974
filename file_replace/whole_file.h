#pragma once
// A whole file written at once by the file-replacing rule (replacement.h), for the programs that
// have all of a file's bytes before they write it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace file_replace {

// Writes `bytes` to `path`: afterwards the file there is either all of them or as it was. Returns
// an empty string, or why it failed in words that name `path`.
std::string writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string_view tempPrefix);

// Whether the two paths name one existing file (one device and inode, links followed).
bool sameFile(const std::string& a, const std::string& b);

}  // namespace file_replace
