#pragma once
// Reading picture program files back for the tests: header words and the decoded rows, written
// independently of the builder.
#include <cstdint>
#include <optional>
#include <vector>

namespace tools_test {

std::uint16_t word(const std::vector<std::uint8_t>& file, std::size_t at);

// The pixel values of every row (width values per row) from a whole file: raw or run-length,
// 1, 2, 3, 4 or 8 bits. Nothing when the rows are cut short.
std::optional<std::vector<std::uint8_t>> decodePixels(const std::vector<std::uint8_t>& file);

}  // namespace tools_test
