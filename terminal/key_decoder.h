#pragma once
// Bytes from a terminal's keyboard turned into PC keys: a character code, or 0 and a scan code
// for the cursor and function keys. Knows the CSI and SS3 forms of xterm, tmux, rxvt and the
// Linux console (modifiers ignored), Alt with a letter or digit as its PC scan code, UTF-8 for
// the characters of the PC set; drops whole any sequence it does not know, and any malformed
// UTF-8 character.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "charset/utf8.h"

namespace terminal {

class KeyDecoder {
 public:
  void feed(std::uint8_t byte);
  void feed(const std::string& bytes) {
    for (char c : bytes) feed(static_cast<std::uint8_t>(c));
  }

  // How long a caller waits for the rest of a sequence before it calls timeOut().
  static constexpr std::chrono::milliseconds kSequenceWait{40};

  // True in the middle of a sequence: the caller waits a moment for the rest, then calls
  // timeOut().
  bool pending() const { return state_ != State::Ground; }
  // No more bytes came: a lone Escape is the Escape key, a sequence cut short is dropped.
  void timeOut();

  bool hasKey() const { return !keys_.empty(); }
  std::string takeKey();

 private:
  enum class State { Ground, Escape, Csi, CsiIgnore, LinuxFunction, Ss3, Utf8 };
  static constexpr std::size_t kMaxParameters = 16;

  void ground(std::uint8_t byte);
  void endSequence();  // back to the ground state, the parameters dropped
  void finishCsi(std::uint8_t final);
  void finishSs3(std::uint8_t final);
  void emit(std::uint8_t code) { keys_.push_back(std::string(1, static_cast<char>(code))); }
  void emitScan(std::uint8_t scan) { keys_.push_back(std::string{'\0', static_cast<char>(scan)}); }

  State state_ = State::Ground;
  std::string parameters_;
  charset::Utf8Decoder utf8_;
  std::deque<std::string> keys_;
};

}  // namespace terminal
