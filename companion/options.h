#pragma once
// The command line of `readout`: what to read, which skips, which words, how to print.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace companion {

enum class InputKind { Detect, Diskfile, Text };
enum class Format { Text, Csv, Json, Svg, Html };

struct SkipRange {
  std::size_t first = 0;
  std::size_t last = 0;
};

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
  std::size_t gridWidth = 0;  // 0: no grid
  std::size_t threads = 0;    // 0: every core
  bool help = false;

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

}  // namespace companion
