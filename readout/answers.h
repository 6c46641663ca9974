#pragma once
// How the readout program tests the answers it reads: a letter answer is the capital or the small
// letter, alone.
#include <string>

#include "readout/state.h"

namespace readout {

inline bool isLetterAnswer(const std::string& answer, char capital) {
  return answer.size() == 1 && (answer[0] == capital || answer[0] == capital + 32);
}

// Whether the letters are shown reversed: D to the set-up dialog's question or the read dialog's.
inline bool shownReversed(const ReadoutState& st) {
  return isLetterAnswer(st.reverseAnswer, 'D') || isLetterAnswer(st.diskReverseAnswer, 'D');
}

inline constexpr char kEnterKey = '\r';

// A key read without echo that is Enter.
inline bool isEnterKey(const std::string& key) { return key.size() == 1 && key[0] == kEnterKey; }

}  // namespace readout
