#pragma once
// The picture program file built into a PLATE executable.
#include <cstdint>
#include <span>

namespace tools {

std::span<const std::uint8_t> embeddedPictureProgram();

}  // namespace tools
