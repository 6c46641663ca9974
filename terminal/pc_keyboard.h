#pragma once
// The PC keyboard as its BIOS reports keys: the scan codes of the keys without a character, and
// the character keys of a US keyboard with their scan codes. The terminal's key decoder and the
// picture presenters both speak in these.
#include <cstdint>
#include <optional>

namespace terminal {

namespace scan {
inline constexpr std::uint8_t kEscape = 0x01;
inline constexpr std::uint8_t kCtrlAt = 0x03;  // Ctrl+2 (the @ key): code 0
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;  // Shift+Tab too, without a character
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kKeypadDivide = 0x35;  // the / key's own
inline constexpr std::uint8_t kKeypadMultiply = 0x37;
inline constexpr std::uint8_t kF1 = 0x3B;  // F1 to F10 follow on: 3Bh to 44h
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kKeypadMinus = 0x4A;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kKeypadCentre = 0x4C;  // keypad 5
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kKeypadPlus = 0x4E;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
inline constexpr std::uint8_t kAlt1 = 0x78;  // Alt+1 to Alt+9 follow on: 78h to 80h
inline constexpr std::uint8_t kAlt0 = 0x81;
inline constexpr std::uint8_t kF11 = 0x85;
inline constexpr std::uint8_t kF12 = 0x86;
}  // namespace scan

// The scan code of the key that carries a lower-case letter, digit or unshifted punctuation
// mark on a US keyboard, if any.
std::optional<std::uint8_t> scanForKeyCap(char unshifted);

// The scan code of the key that types `c` with or without shift ('A' and 'a' alike, '!' as '1').
std::optional<std::uint8_t> scanForTyped(char c);

// What a key cap types with shift on a US keyboard ('a' -> 'A', '1' -> '!', ...).
char shiftedCharacter(char unshifted);

}  // namespace terminal
