#pragma once
// One hit's grid on the page: the searched letters of the hit's FILE in rows of its skip, its
// letters marked, as the SVG picture of `readout --format svg` draws it (in a long text, only the
// rows around the hit).
#include <string>
#include <string_view>

namespace web {

// The SVG picture of the hit that `record` holds (a "hit" line of `readout --format json`), its
// FILE read as `readout FILE` reads it; an empty text when the record is not such a hit or its
// letters are not in the file.
std::string hitGridSvg(std::string_view record);

}  // namespace web
