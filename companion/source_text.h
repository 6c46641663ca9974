#pragma once
// A FILE of the command line read into its ciphertext: a Diskfile by the readout program's own
// reading rule, any other text reduced to the alphabet.
#include <string>

#include "companion/options.h"

namespace companion {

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
SourceResult readSource(const std::string& name, InputKind kind);
// Turns the bytes of a file into its ciphertext.
SourceResult sourceFromBytes(const std::string& name, const std::string& bytes, InputKind kind);
// True when `bytes` hold only letters of the alphabet (either case) and at most one line end.
bool looksLikeDiskfile(const std::string& bytes);

}  // namespace companion
