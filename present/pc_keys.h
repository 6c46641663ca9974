#pragma once
// Keys as the PC keyboard BIOS reports them: a character code and a scan code.
#include <cstdint>

#include "terminal/pc_keyboard.h"

namespace present {

namespace scan = terminal::scan;

struct PcKey {
  std::uint8_t code = 0;  // the character, 0 for keys without one (cursor, function keys)
  std::uint8_t scan = 0;  // the key's scan code
  bool operator==(const PcKey&) const = default;
};

// The key that types `byte` on a US keyboard: letters with or without shift, digits and
// punctuation, Enter (13, 1Ch; a line feed is taken as Enter), Escape (27, 01h), Backspace
// (8, 0Eh), Tab (9, 0Fh), space, control letters (1 to 26 with the letter's scan code). Bytes
// that no key types (128 and up) come with scan code 0, as typed on the numeric pad with Alt.
PcKey keyForCharacter(std::uint8_t byte);

}  // namespace present
