#pragma once
// UTF-8, one rule for every reader and writer in the tree: a character is written in its
// shortest form only, never as a surrogate (D800h to DFFFh) and never past 10FFFFh. So the
// bytes C0h, C1h and F5h to FFh start no character, a continuation byte (80h to BFh) never
// stands on its own, and a sequence cut short is no character.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace charset {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;
inline constexpr char32_t kFirstSurrogate = 0xD800;
inline constexpr char32_t kLastSurrogate = 0xDFFF;

// Decodes a byte at a time, for bytes that arrive in pieces (a terminal's keys).
class Utf8Decoder {
 public:
  enum class Step {
    More,       // the byte was taken: the character goes on
    Character,  // the byte finished a character, character() is it
    Refused,    // the byte starts no character (nor continues one) and is dropped
    Broken,     // the byte cannot continue the character begun: that beginning is dropped, the
                // byte is not taken, and the caller feeds it again (it may start a character)
  };

  Step feed(std::uint8_t byte);
  char32_t character() const { return character_; }
  // True between the first byte of a character and its last.
  bool pending() const { return remaining_ > 0; }
  // Drops a character begun (its bytes stopped coming).
  void reset() { remaining_ = 0; }

 private:
  char32_t character_ = 0;
  char32_t partial_ = 0;
  int remaining_ = 0;
  std::uint8_t least_ = 0;  // the bytes the next continuation may be
  std::uint8_t most_ = 0;
};

struct Utf8Character {
  char32_t codePoint;
  std::size_t length;  // its bytes
};

// The character that `text` starts with (ASCII among them), or nothing when `text` is empty or
// does not start with a well-formed character. A caller that goes on past a malformed start
// steps one byte.
std::optional<Utf8Character> decodeUtf8(std::string_view text);

// Appends the UTF-8 of `codePoint`; a surrogate or a value past 10FFFFh, which no UTF-8 holds,
// is written as U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace charset
