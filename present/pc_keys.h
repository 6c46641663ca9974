#pragma once
// Keys as the PC keyboard BIOS reports them: a character code and a scan code.
#include <cstdint>
#include <optional>

namespace present {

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

// Scan codes of the keys without a character.
namespace scan {
inline constexpr std::uint8_t kF1 = 0x3B;  // F1 to F10 follow on: 3Bh to 44h
inline constexpr std::uint8_t kF11 = 0x85;
inline constexpr std::uint8_t kF12 = 0x86;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
}  // namespace scan

// The scan code of the key that carries a lower-case letter, digit or unshifted punctuation
// mark on a US keyboard, if any.
std::optional<std::uint8_t> scanForKeyCap(char unshifted);

// What a key cap types with shift on a US keyboard ('a' -> 'A', '1' -> '!', ...).
char shiftedCharacter(char unshifted);

}  // namespace present
