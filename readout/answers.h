#pragma once
// How the readout program tests the answers it reads: a letter answer is the capital or the small
// letter, alone.
#include <string>

namespace readout {

inline bool isLetterAnswer(const std::string& answer, char capital) {
  return answer.size() == 1 && (answer[0] == capital || answer[0] == capital + 32);
}

inline constexpr char kEnterKey = '\r';

}  // namespace readout
