#pragma once
// All program values of the readout program. resetState sets every one of them to zero or empty.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace readout {

// The most letters the entry screen takes.
inline constexpr int kMaxLetters = 1000;

struct ReadoutState {
  // Cell i: character code of the i-th typed letter (cell 0 is unused).
  std::array<float, kMaxLetters + 1> CipherBuffer{};
  float letterCount = 0;
  std::int16_t entryIndex = 0;
  std::int16_t entryRow = 0;
  std::string cipherString;
  std::string mainChoice;
  std::string makeAnswer;
  std::string diskfileName;
  std::string reverseAnswer;
  std::string diskReverseAnswer;
  std::int16_t speed = 0;
  std::int16_t skip = 0;
  std::string ordinalName;
  std::string seriesMode;
  std::string keyAnswer;
  std::string confirmKey;
  std::string confirmAnswer;
};

// How many typed letters the buffer holds: the letter count, rounded and kept within the buffer.
inline int typedLetterCount(const ReadoutState& st) {
  return std::clamp(static_cast<int>(std::lround(st.letterCount)), 0, kMaxLetters);
}

// The i-th typed letter, i from 1 to typedLetterCount.
inline char typedLetter(const ReadoutState& st, int i) {
  return static_cast<char>(static_cast<int>(st.CipherBuffer[static_cast<std::size_t>(i)]));
}

// The file dialogs' own values.
struct DialogState {
  std::string eraseAnswer;
  std::string renameKey;
  std::string newName;
};

// The converter's own values. The table has room for a field as long as a text can be.
struct ConverterState {
  std::string sourceName;
  std::string targetName;
  std::string rawText;
  std::array<std::int16_t, 32768> codeTable{};
  std::string squeezedText;
  std::int16_t charactersNumbered = 0;
  std::int16_t lettersKept = 0;
};

}  // namespace readout
