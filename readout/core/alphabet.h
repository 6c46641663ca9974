#pragma once
// The 21-letter alphabet, the +4 step and the ways each source folds its characters.
#include <optional>
#include <string>
#include <string_view>

namespace readout {

inline constexpr std::string_view CipherAlphabet = "ABCDEFGHIKLMNOPQRSTVY";
inline constexpr std::string_view PlusFourAlphabet = "EFGHIKLMNOPQRSTVYABCD";
inline constexpr int kAlphabetSize = static_cast<int>(CipherAlphabet.size());

// The 0-based position of `c` in the alphabet (case-sensitive), or nothing.
std::optional<int> letterIndex(char c);

// The capital to store for a typed key, or nothing when the key is refused.
std::optional<int> normaliseKey(int code);
// The +4 step on one character, and on a whole text in place.
char shiftPlusFour(char c);
void shiftPlusFour(std::string& text);
// The form series letters are printed in: code + 32.
int lowerForm(int code);
// B and N of the plaintext stand out in a second colour.
bool standsOut(char c);

// A Diskfile's field as the read dialog takes it: bit 5 of every character cleared, letters or
// not, so small letters become capitals.
void foldDiskfileText(std::string& text);
// The converter's rule for one letter number (the case-folded code minus 64): the number kept,
// with J, U and W mapped, or nothing for X, Z and every character that is not a letter.
std::optional<int> convertedLetterNumber(int number);
// The letter number of a character as the converter numbers it, and the capital of a number.
int converterNumberOf(char c);
char letterOfNumber(int number);
// A whole text reduced by the converter's rule: its letters capitalised and folded into the
// alphabet, everything else dropped.
std::string reduceToAlphabet(std::string_view text);

}  // namespace readout
