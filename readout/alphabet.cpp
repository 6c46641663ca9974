/*
 * Folds key codes into the readout's reduced alphabet and exchanges letters between two alphabets
 * by position.
 */
#include "readout/alphabet.h"

namespace readout {

std::optional<int> normaliseKey(int code) {
  int n = code;
  if (n < 65) return std::nullopt;
  if (n >= 91 && n <= 96) return std::nullopt;
  // Folding comes first, so the tests below need only capitals: 'j' is 106, becomes 74 and ends as
  // 'I'.
  if (n >= 97 && n <= 122) n -= 32;
  if (n > 122) return std::nullopt;
  if (n == 'Z' || n == 'X') return std::nullopt;
  if (n == 'J') return 'I';
  if (n == 'U' || n == 'W') return 'V';
  return n;
}

char shiftPlusFour(char c) {
  const std::size_t k = CipherAlphabet.find(c);
  return k == std::string_view::npos ? c : PlusFourAlphabet[k];
}

void shiftPlusFour(std::string& text) {
  for (char& c : text) c = shiftPlusFour(c);
}

int lowerForm(int code) { return code + 32; }

}  // namespace readout
