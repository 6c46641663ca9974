/*
 * Translates characters into PC scan codes, or into their shifted characters, by walking one
 * constant table of US character keys. The three lookups share that table and differ in the column
 * they match and the one they return. None of them changes any state, so they can be called in any
 * order.
 */
#include "terminal/pc_keyboard.h"

namespace terminal {

namespace {

// One physical key. Both characters share a single code, so 'a' and 'A' lead to 1Eh and the code
// alone does not tell whether shift was held.
struct KeyCap {
  char plain;
  char shifted;
  std::uint8_t scan;
};

// The character keys of a US keyboard, by scan code.
constexpr KeyCap kKeyCaps[] = {
    {.plain = '1', .shifted = '!', .scan = 0x02},  {.plain = '2', .shifted = '@', .scan = 0x03},
    {.plain = '3', .shifted = '#', .scan = 0x04},  {.plain = '4', .shifted = '$', .scan = 0x05},
    {.plain = '5', .shifted = '%', .scan = 0x06},  {.plain = '6', .shifted = '^', .scan = 0x07},
    {.plain = '7', .shifted = '&', .scan = 0x08},  {.plain = '8', .shifted = '*', .scan = 0x09},
    {.plain = '9', .shifted = '(', .scan = 0x0A},  {.plain = '0', .shifted = ')', .scan = 0x0B},
    {.plain = '-', .shifted = '_', .scan = 0x0C},  {.plain = '=', .shifted = '+', .scan = 0x0D},
    {.plain = 'q', .shifted = 'Q', .scan = 0x10},  {.plain = 'w', .shifted = 'W', .scan = 0x11},
    {.plain = 'e', .shifted = 'E', .scan = 0x12},  {.plain = 'r', .shifted = 'R', .scan = 0x13},
    {.plain = 't', .shifted = 'T', .scan = 0x14},  {.plain = 'y', .shifted = 'Y', .scan = 0x15},
    {.plain = 'u', .shifted = 'U', .scan = 0x16},  {.plain = 'i', .shifted = 'I', .scan = 0x17},
    {.plain = 'o', .shifted = 'O', .scan = 0x18},  {.plain = 'p', .shifted = 'P', .scan = 0x19},
    {.plain = '[', .shifted = '{', .scan = 0x1A},  {.plain = ']', .shifted = '}', .scan = 0x1B},
    {.plain = 'a', .shifted = 'A', .scan = 0x1E},  {.plain = 's', .shifted = 'S', .scan = 0x1F},
    {.plain = 'd', .shifted = 'D', .scan = 0x20},  {.plain = 'f', .shifted = 'F', .scan = 0x21},
    {.plain = 'g', .shifted = 'G', .scan = 0x22},  {.plain = 'h', .shifted = 'H', .scan = 0x23},
    {.plain = 'j', .shifted = 'J', .scan = 0x24},  {.plain = 'k', .shifted = 'K', .scan = 0x25},
    {.plain = 'l', .shifted = 'L', .scan = 0x26},  {.plain = ';', .shifted = ':', .scan = 0x27},
    {.plain = '\'', .shifted = '"', .scan = 0x28}, {.plain = '`', .shifted = '~', .scan = 0x29},
    {.plain = '\\', .shifted = '|', .scan = 0x2B}, {.plain = 'z', .shifted = 'Z', .scan = 0x2C},
    {.plain = 'x', .shifted = 'X', .scan = 0x2D},  {.plain = 'c', .shifted = 'C', .scan = 0x2E},
    {.plain = 'v', .shifted = 'V', .scan = 0x2F},  {.plain = 'b', .shifted = 'B', .scan = 0x30},
    {.plain = 'n', .shifted = 'N', .scan = 0x31},  {.plain = 'm', .shifted = 'M', .scan = 0x32},
    {.plain = ',', .shifted = '<', .scan = 0x33},  {.plain = '.', .shifted = '>', .scan = 0x34},
    {.plain = '/', .shifted = '?', .scan = 0x35},  {.plain = ' ', .shifted = ' ', .scan = 0x39},
};

}  // namespace

// Compares with the unshifted column alone: 'a' gives 1Eh, while 'A' and '!' find no row and give
// no value. Enter, Tab and Backspace have no row either.
std::optional<std::uint8_t> scanForKeyCap(char unshifted) {
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.plain == unshifted) return cap.scan;
  }
  return std::nullopt;
}

// Matches either column. No character stands in two different rows, so the order of the table does
// not matter: '[' and '{' both stop at 1Ah.
std::optional<std::uint8_t> scanForTyped(char c) {
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.plain == c || cap.shifted == c) return cap.scan;
  }
  return std::nullopt;
}

char shiftedCharacter(char unshifted) {
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.plain == unshifted) return cap.shifted;
  }
  // A character that is no key's unshifted one comes back unchanged, which includes those already
  // shifted: 'A' gives 'A', '!' gives '!'.
  return unshifted;
}

}  // namespace terminal
