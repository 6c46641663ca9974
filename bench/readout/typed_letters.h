#pragma once
// Letters typed as a person types them, for the benchmarks of VEXLOR's letter entry.
#include <cctype>
#include <cstddef>
#include <string>

#include "readout/core/alphabet.h"
#include "tests/support/scripted_keys.h"

// Types `count` letters of the alphabet in turn, in lower case, each followed by a poll that finds
// no key, so that the program waits for the next key (with its display update) after each one.
inline void typeLettersOneByOne(readout::ScriptedKeys& keys, int count) {
  for (int i = 0; i < count; ++i) {
    const char letter = readout::CipherAlphabet[static_cast<std::size_t>(i % readout::kAlphabetSize)];
    keys.type(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))));
    keys.idle();
  }
}
