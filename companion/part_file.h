#pragma once
// A part of a run of shuffles split over many processes (`--part K/M`): what one part counted,
// and everything needed to tell that parts belong together, written as one JSON object.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "companion/automaton.h"
#include "companion/options.h"
#include "companion/significance.h"

namespace companion {

// The counting rules of this program: parts are merged only with parts of the same version.
// Raised whenever a change gives different figures for the same command line.
inline constexpr std::uint64_t kCountingVersion = 2;

// A hit as the merge hands it to the report.
struct StoredHit {
  std::size_t skip = 0;
  std::size_t series = 0;
  std::uint32_t word = 0;
  Direction direction = Direction::Forward;
  std::vector<std::size_t> positions;
};

// One FILE of the run.
struct FilePart {
  std::string name;    // as given
  std::string digest;  // SHA-256 of its ciphertext as read
  std::size_t letters = 0;
  std::vector<std::uint64_t> found;  // hits in the text itself, per word
  std::vector<double> expected;      // per word
  std::vector<StoredHit> hits;       // part 1 only: every hit, in output order
  ShuffleCounts shuffled;            // over this part's copies
};

// What every part of one run shares.
struct PartRun {
  std::uint64_t version = kCountingVersion;
  std::vector<std::string> words;
  SkipRange skips;
  bool reverse = false;
  bool raw = false;
  std::size_t shuffles = 0;
  std::uint64_t seed = 0;
  std::size_t parts = 0;
};

struct PartFile {
  PartRun run;
  std::size_t part = 0;          // 1 to run.parts
  Format format = Format::Text;  // the format the merge prints in, unless told another
  std::vector<FilePart> files;
};

// The copies of part `part` (1-based) of `parts` equal shares of `copies`.
CopyRange shareOf(std::size_t part, std::size_t parts, std::size_t copies);

// The part file's text: a JSON object whose last member, "part_digest", is the SHA-256 digest of
// the same text without that member (partBody), so that an edit anywhere in it is found.
std::string writePart(const PartFile& part);
// Nothing when `text` is not a whole, consistent part file (cut short, damaged, edited, or of
// another program); `why` then says which, in words that follow the file's name.
std::optional<PartFile> readPart(const std::string& text, std::string& why);

// The text a part file's digest is taken over: the file without its "part_digest" member, or
// nothing when it has none where writePart puts it.
std::optional<std::string> partBody(const std::string& text);

}  // namespace companion
