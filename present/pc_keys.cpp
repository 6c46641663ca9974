#include "present/pc_keys.h"

#include <string_view>

namespace present {

namespace {

struct KeyCap {
  char plain;
  char shifted;
  std::uint8_t scan;
};

// The character keys of a US keyboard, by scan code.
constexpr KeyCap kKeyCaps[] = {
    {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04},  {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09},  {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D}, {'q', 'Q', 0x10},  {'w', 'W', 0x11}, {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14}, {'y', 'Y', 0x15},  {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19}, {'[', '{', 0x1A},  {']', '}', 0x1B}, {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21},  {'g', 'G', 0x22}, {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25}, {'l', 'L', 0x26},  {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30}, {'n', 'N', 0x31},  {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35}, {' ', ' ', 0x39},
};

constexpr std::uint8_t kEscapeScan = 0x01;
constexpr std::uint8_t kBackspaceScan = 0x0E;
constexpr std::uint8_t kTabScan = 0x0F;
constexpr std::uint8_t kEnterScan = 0x1C;

}  // namespace

std::optional<std::uint8_t> scanForKeyCap(char unshifted) {
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.plain == unshifted) return cap.scan;
  }
  return std::nullopt;
}

char shiftedCharacter(char unshifted) {
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.plain == unshifted) return cap.shifted;
  }
  return unshifted;
}

PcKey keyForCharacter(std::uint8_t byte) {
  switch (byte) {
    case '\r':
    case '\n':
      return {13, kEnterScan};
    case 27:
      return {27, kEscapeScan};
    case 8:
      return {8, kBackspaceScan};
    case 9:
      return {9, kTabScan};
    case 127:
      return {127, kBackspaceScan};  // Ctrl+Backspace
    default:
      break;
  }
  if (byte >= 1 && byte <= 26) {
    const auto letter = static_cast<char>('a' + byte - 1);
    return {byte, scanForKeyCap(letter).value_or(0)};
  }
  if (byte >= 0x80 || byte == 0) return {byte, 0};
  const auto c = static_cast<char>(byte);
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.plain == c || cap.shifted == c) return {byte, cap.scan};
  }
  return {byte, 0};
}

}  // namespace present
