#pragma once
// The grid view: the searched letters as rows of a fixed width, the letters of hits marked.
#include <cstddef>
#include <ostream>
#include <string_view>
#include <vector>

namespace companion {

// Each row starts with the 1-based position of its first letter. Marked letters show in colour
// when `colour`, else as capitals among small letters.
void writeGrid(std::ostream& out, std::string_view letters, const std::vector<bool>& marked,
               std::size_t width, bool colour);

}  // namespace companion
