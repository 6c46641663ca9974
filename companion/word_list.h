#pragma once
// The words to find, reduced to the alphabet by the converter's rule, each once.
#include <string>
#include <vector>

#include "companion/options.h"

namespace companion {

struct WordList {
  std::vector<std::string> words;  // capitals of the alphabet, in the order first given
  std::string error;               // a bad word or an unreadable list
  bool fileError = false;          // the error is an unreadable word file
};

WordList collectWords(const Options& options);

}  // namespace companion
