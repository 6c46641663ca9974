#include "terminal/key_decoder.h"

#include <cstdlib>

#include "terminal/cp437.h"
#include "terminal/pc_keyboard.h"

namespace terminal {
namespace {

constexpr std::uint8_t kEscape = 0x1B;

// The PC scan codes of Alt with a letter (either case) or a digit; 0 for any other byte.
std::uint8_t altScanCode(std::uint8_t byte) {
  if (byte >= 'A' && byte <= 'Z') byte = static_cast<std::uint8_t>(byte - 'A' + 'a');
  if (byte >= 'a' && byte <= 'z') return scanForKeyCap(static_cast<char>(byte)).value_or(0);
  if (byte >= '1' && byte <= '9') return static_cast<std::uint8_t>(scan::kAlt1 + (byte - '1'));
  if (byte == '0') return scan::kAlt0;
  return 0;
}

// The scan code for the final letter shared by the CSI and SS3 forms, 0 for none.
std::uint8_t scanForLetter(std::uint8_t final) {
  switch (final) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    case 'P': return scan::kF1;
    case 'Q': return scan::kF1 + 1;
    case 'R': return scan::kF1 + 2;
    case 'S': return scan::kF1 + 3;
    default: return 0;
  }
}

// The scan code for "CSI number ~" (and rxvt's $, ^ and @ endings), 0 for none.
std::uint8_t scanForNumber(int number) {
  switch (number) {
    case 1: case 7: return scan::kHome;
    case 2: return scan::kInsert;
    case 3: return scan::kDelete;
    case 4: case 8: return scan::kEnd;
    case 5: return scan::kPageUp;
    case 6: return scan::kPageDown;
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<std::uint8_t>(scan::kF1 + (number - 11));
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<std::uint8_t>(scan::kF1 + 5 + (number - 17));
    case 23: return scan::kF11;
    case 24: return scan::kF12;
    default: return 0;
  }
}

}  // namespace

std::string KeyDecoder::takeKey() {
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::timeOut() {
  if (state_ == State::Escape) emit(kEscape);
  endSequence();
}

void KeyDecoder::ground(std::uint8_t byte) {
  if (byte == kEscape) {
    state_ = State::Escape;
  } else if (byte == 0x7F || byte == 0x08) {
    emit(8);
  } else if (byte == '\r' || byte == '\n') {
    emit(13);
  } else if (byte == 0) {
    emitScan(scan::kCtrlAt);
  } else if (byte < 0x80) {
    emit(byte);  // printable ASCII, Tab and the other control keys as their codes
  } else if (utf8_.feed(byte) == charset::Utf8Decoder::Step::More) {
    state_ = State::Utf8;
  }
  // Any other byte above 127 cannot start a UTF-8 character: dropped.
}

void KeyDecoder::feed(std::uint8_t byte) {
  switch (state_) {
    case State::Ground:
      ground(byte);
      return;

    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        parameters_.clear();
      } else if (byte == 'O') {
        state_ = State::Ss3;
        parameters_.clear();
      } else if (const std::uint8_t scan = altScanCode(byte); scan != 0) {
        // Terminals send Alt with a letter or digit as Escape and the character at once: on the
        // PC that is a key without a character code, so it never reads as Escape (abort).
        emitScan(scan);
        state_ = State::Ground;
      } else {
        // Escape followed by anything else is the Escape key, then that key.
        emit(kEscape);
        state_ = State::Ground;
        ground(byte);
      }
      return;

    case State::Csi:
    case State::CsiIgnore:
      if (byte == '[' && parameters_.empty() && state_ == State::Csi) {
        state_ = State::LinuxFunction;
      } else if (byte == '$' && state_ == State::Csi && !parameters_.empty() &&
                 parameters_.find_first_not_of("0123456789") == std::string::npos) {
        finishCsi(byte);  // rxvt's shifted keys end in $ where others have ~
        endSequence();
      } else if (byte >= 0x20 && byte <= 0x3F) {
        if (parameters_.size() < kMaxParameters) {
          parameters_ += static_cast<char>(byte);
        } else {
          state_ = State::CsiIgnore;
        }
      } else if (byte >= 0x40 && byte <= 0x7E) {
        if (state_ == State::Csi) finishCsi(byte);
        endSequence();
      } else {
        // Not part of a sequence: the sequence is dropped and the byte taken on its own.
        endSequence();
        ground(byte);
      }
      return;

    case State::LinuxFunction:
      state_ = State::Ground;
      if (byte >= 'A' && byte <= 'E') emitScan(static_cast<std::uint8_t>(scan::kF1 + (byte - 'A')));
      return;

    case State::Ss3:
      if (byte >= '0' && byte <= '9' && parameters_.size() < kMaxParameters) {
        parameters_ += static_cast<char>(byte);  // a modifier some terminals put here
      } else if (byte >= 0x40 && byte <= 0x7E) {
        finishSs3(byte);
        endSequence();
      } else {
        endSequence();
        ground(byte);
      }
      return;

    case State::Utf8:
      switch (utf8_.feed(byte)) {
        case charset::Utf8Decoder::Step::More:
          return;
        case charset::Utf8Decoder::Step::Character:
          state_ = State::Ground;
          if (auto code = codeForCharacter(utf8_.character()); code && *code >= 0x80) emit(*code);
          return;
        case charset::Utf8Decoder::Step::Refused:
        case charset::Utf8Decoder::Step::Broken:
          state_ = State::Ground;  // a malformed character: dropped, the byte taken on its own
          ground(byte);
          return;
      }
      return;
  }
}

void KeyDecoder::endSequence() {
  state_ = State::Ground;
  utf8_.reset();
  parameters_.clear();
}

void KeyDecoder::finishCsi(std::uint8_t final) {
  // Private forms (mouse, replies to queries) start with one of < = > ?.
  if (!parameters_.empty() && parameters_[0] >= '<' && parameters_[0] <= '?') return;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    const int number = std::atoi(parameters_.c_str());
    if (std::uint8_t scan = scanForNumber(number)) emitScan(scan);
    return;
  }
  if (final == 'Z') {
    emitScan(scan::kTab);  // Shift+Tab
    return;
  }
  if (std::uint8_t scan = scanForLetter(final)) emitScan(scan);
}

void KeyDecoder::finishSs3(std::uint8_t final) {
  if (std::uint8_t scan = scanForLetter(final)) {
    emitScan(scan);
    return;
  }
  // The keypad in application mode.
  if (final == 'M') {
    emit(13);
  } else if (final >= 'p' && final <= 'y') {
    emit(static_cast<std::uint8_t>('0' + (final - 'p')));
  } else if (final >= 'j' && final <= 'o') {
    emit(static_cast<std::uint8_t>("*+,-./"[final - 'j']));
  } else if (final == 'X') {
    emit('=');
  }
}

}  // namespace terminal
