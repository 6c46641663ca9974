#pragma once
// The records that close a FILE's search, one summary per word, and hits kept for later: the
// same for a single run and for the merge of its parts, so both print the very same bytes.
#include <string>
#include <string_view>
#include <vector>

#include "companion/part_file.h"
#include "companion/report.h"

namespace companion {

// `file.shuffled` is left out when `shuffles` is 0.
void reportWords(Report& report, const FilePart& file, const std::vector<std::string>& words,
                 std::size_t shuffles);

HitRecord recordOf(const StoredHit& hit, const std::vector<std::string>& words);

}  // namespace companion
