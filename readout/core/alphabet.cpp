/*
 * Folds characters into the 21-letter alphabet and steps letters within it. Key codes go through
 * normaliseKey; text goes through converterNumberOf, convertedLetterNumber and letterOfNumber,
 * which reduceToAlphabet chains. Both routes agree on letters: J becomes I, U and W become V, X
 * and Z drop out.
 */
#include "readout/core/alphabet.h"

namespace readout {

namespace {

constexpr int kCaseBit = 32;
constexpr int kLetterNumberBase = 64;  // "A" is letter number 1
constexpr int kLastLetterNumber = 25;  // "Y"; "Z" (26) is dropped with the rest
constexpr int kNumberJ = 'J' - kLetterNumberBase;
constexpr int kNumberI = 'I' - kLetterNumberBase;
constexpr int kNumberU = 'U' - kLetterNumberBase;
constexpr int kNumberV = 'V' - kLetterNumberBase;
constexpr int kNumberW = 'W' - kLetterNumberBase;
constexpr int kNumberX = 'X' - kLetterNumberBase;

}  // namespace

std::optional<int> letterIndex(char c) {
  const std::size_t k = CipherAlphabet.find(c);
  if (k == std::string_view::npos) return std::nullopt;
  return static_cast<int>(k);
}

std::optional<int> normaliseKey(int code) {
  int n = code;
  if (n < 65) return std::nullopt;
  if (n >= 91 && n <= 96) return std::nullopt;
  // Small letters become capitals before the tests below, so 'x' (120) turns into 88 and is
  // refused like 'X'.
  if (n >= 97 && n <= 122) n -= kCaseBit;
  if (n > 122) return std::nullopt;
  if (n == 'Z' || n == 'X') return std::nullopt;
  if (n == 'J') return 'I';
  if (n == 'U' || n == 'W') return 'V';
  return n;
}

// A character outside the alphabet, small letters included, comes back unchanged. The step wraps
// at the end: V, at index 19, gives C.
char shiftPlusFour(char c) {
  const std::optional<int> k = letterIndex(c);
  return k ? PlusFourAlphabet[static_cast<std::size_t>(*k)] : c;
}

void shiftPlusFour(std::string& text) {
  for (char& c : text) c = shiftPlusFour(c);
}

int lowerForm(int code) { return code + kCaseBit; }

bool standsOut(char c) { return c == 'B' || c == 'N'; }

void foldDiskfileText(std::string& text) {
  for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) & ~kCaseBit);
}

std::optional<int> convertedLetterNumber(int number) {
  int v = number;
  if (v < 1 || v > kLastLetterNumber) return std::nullopt;
  if (v == kNumberW || v == kNumberU) v = kNumberV;
  if (v == kNumberJ) v = kNumberI;
  if (v == kNumberX) return std::nullopt;
  return v;
}

// Clearing the case bit alters other characters too, but never into a letter's number: '1' (49)
// becomes 17 and so -47, which convertedLetterNumber drops.
int converterNumberOf(char c) {
  return (static_cast<unsigned char>(c) & ~kCaseBit) - kLetterNumberBase;
}

char letterOfNumber(int number) { return static_cast<char>(number + kLetterNumberBase); }

std::string reduceToAlphabet(std::string_view text) {
  std::string letters;
  letters.reserve(text.size());
  for (const char c : text) {
    if (const std::optional<int> v = convertedLetterNumber(converterNumberOf(c)))
      letters += letterOfNumber(*v);
  }
  return letters;
}

}  // namespace readout
