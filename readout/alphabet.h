#pragma once
// The 21-letter alphabet, the +4 step and the ways each source folds its characters.
#include <optional>
#include <string>
#include <string_view>

namespace readout {

inline constexpr std::string_view CipherAlphabet = "ABCDEFGHIKLMNOPQRSTVY";
inline constexpr std::string_view PlusFourAlphabet = "EFGHIKLMNOPQRSTVYABCD";

// The capital to store for a typed key, or nothing when the key is refused.
std::optional<int> normaliseKey(int code);
// The +4 step on one character, and on a whole text in place.
char shiftPlusFour(char c);
void shiftPlusFour(std::string& text);
// The form series letters are printed in: code + 32.
int lowerForm(int code);

}  // namespace readout
