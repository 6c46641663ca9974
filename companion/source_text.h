#pragma once
// A FILE of the command line read into its ciphertext: a Diskfile by the readout program's own
// reading rule, any other text reduced to the alphabet. Input is read as a stream: a text keeps
// only its letters, so the bytes around them cost nothing but the time to read them.
#include <cstdint>
#include <cstdio>
#include <string>

#include "companion/options.h"

namespace companion {

// The largest input `readout` reads, in letters kept and in bytes read; past either, the file is
// refused.
inline constexpr std::size_t kLargestText = std::size_t{1} << 30;
inline constexpr std::uint64_t kLargestInput = std::uint64_t{1} << 32;

struct ReadLimits {
  std::size_t letters = kLargestText;
  std::uint64_t bytes = kLargestInput;
};

struct SourceText {
  std::string name;  // as given; "-" for standard input
  bool diskfile = false;
  std::string cipher;  // the ciphertext letters as read, in file order
};

struct SourceResult {
  SourceText text;
  std::string error;  // empty when the text is usable
};

// Reads `name` ("-": standard input) as `kind` says.
SourceResult readSource(const std::string& name, InputKind kind, const ReadLimits& limits = {});

}  // namespace companion
