#pragma once
// The command line of `readout`: what to read, which skips, which words, how to print.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace companion {

enum class InputKind { Detect, Diskfile, Text };
enum class Format { Text, Csv, Json, Svg, Html };

struct SkipRange {
  std::size_t first = 0;
  std::size_t last = 0;
};

// One of the equal shares of a run's shuffled copies: share `part` of `parts`.
struct PartChoice {
  std::size_t part = 1;
  std::size_t parts = 1;
};

// The rows of the svg and html grid drawn either side of each row with a letter of a hit.
constexpr std::size_t kDefaultGridRows = 5;

// --color: marks in colour when the output is a terminal that takes colour, always, or never.
enum class ColourChoice { Automatic, Always, Never };

struct Options {
  std::vector<std::string> files;
  InputKind input = InputKind::Detect;
  std::optional<SkipRange> skips;  // nothing: the readout's own 2 to 10
  bool reverse = false;
  std::vector<std::string> findWords;  // as typed, split at commas
  std::vector<std::string> wordFiles;
  bool raw = false;
  std::size_t shuffles = 0;
  std::uint64_t seed = 1;
  Format format = Format::Text;
  bool formatGiven = false;  // --format was given (a merge otherwise takes the parts' format)
  std::size_t gridWidth = 0;  // 0: no grid
  std::optional<std::size_t> gridRows = kDefaultGridRows;  // nothing: every row
  std::size_t threads = 0;    // 0: every core
  std::optional<PartChoice> part;  // count one share of the copies into a part file
  std::string partOutput;          // the part file; empty: standard output
  bool merge = false;              // FILEs are part files to merge
  bool help = false;
  bool version = false;
  ColourChoice colour = ColourChoice::Automatic;

  bool searching() const { return !findWords.empty() || !wordFiles.empty(); }
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
// "2-10" or "7"; nothing for anything else.
std::optional<SkipRange> parseSkipRange(const std::string& text);
const char* helpText();
// The name --format takes for a format, and the format of a name.
std::string_view formatName(Format format);
std::optional<Format> formatNamed(const std::string& name);
// The formats that draw the grid as a picture.
bool isPicture(Format format);

}  // namespace companion
