#pragma once
// SHA-256 of a byte string, as 64 small hex digits: the digest by which part files tell that
// they were made from the same text.
#include <string>
#include <string_view>

namespace companion {

std::string sha256Hex(std::string_view bytes);

}  // namespace companion
