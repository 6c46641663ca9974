/*
 * Maps a typed byte to a PC character and scan code, testing named keys before the control letters
 * whose codes they share.
 */
#include "present/pc_keys.h"

namespace present {

PcKey keyForCharacter(std::uint8_t byte) {
  switch (byte) {
    case '\r':
    case '\n':
      return {13, scan::kEnter};
    case 27:
      return {27, scan::kEscape};
    case 8:
      return {8, scan::kBackspace};
    case 9:
      return {9, scan::kTab};
    case 127:
      return {127, scan::kBackspace};  // Ctrl+Backspace
    default:
      break;
  }
  // 1 becomes 'a' and 26 'z'; 8, 9, 10 and 13 were taken above.
  if (byte >= 1 && byte <= 26) {
    const auto letter = static_cast<char>('a' + byte - 1);
    return {byte, terminal::scanForKeyCap(letter).value_or(0)};
  }
  if (byte >= 0x80 || byte == 0) return {byte, 0};
  return {byte, terminal::scanForTyped(static_cast<char>(byte)).value_or(0)};
}

}  // namespace present
