/*
 * Turns UTF-8 bytes into characters and characters into UTF-8. Decoding is a small state machine:
 * feed() looks a lead byte up in kLeads, which sets how many bytes are still due and the range the
 * next one may have, and each later byte adds six bits until none are due. decodeUtf8 runs a fresh
 * decoder over a string and stops at the first character or error. appendUtf8 goes the other way
 * and keeps no state.
 */
#include "charset/utf8.h"

namespace charset {
namespace {

constexpr std::uint8_t kFirstMultiByte = 0x80;  // bytes below are ASCII, a character each
constexpr std::uint8_t kContinuationLeast = 0x80;
constexpr std::uint8_t kContinuationMost = 0xBF;
constexpr std::uint8_t kContinuationTag = 0x80;
constexpr std::uint8_t kContinuationBits = 0x3F;
constexpr int kBitsPerContinuation = 6;

// The lead bytes and what may follow each: the well-formed sequences, those that start E0h, EDh,
// F0h and F4h narrowed at their second byte to keep out overlong forms, surrogates and values
// past 10FFFFh.
struct Lead {
  std::uint8_t least;
  std::uint8_t most;
  int continuations;
  std::uint8_t secondLeast;
  std::uint8_t secondMost;
};
constexpr Lead kLeads[] = {
    {.least = 0xC2, .most = 0xDF, .continuations = 1, .secondLeast = 0x80, .secondMost = 0xBF},
    {.least = 0xE0, .most = 0xE0, .continuations = 2, .secondLeast = 0xA0, .secondMost = 0xBF},
    {.least = 0xE1, .most = 0xEC, .continuations = 2, .secondLeast = 0x80, .secondMost = 0xBF},
    {.least = 0xED, .most = 0xED, .continuations = 2, .secondLeast = 0x80, .secondMost = 0x9F},
    {.least = 0xEE, .most = 0xEF, .continuations = 2, .secondLeast = 0x80, .secondMost = 0xBF},
    {.least = 0xF0, .most = 0xF0, .continuations = 3, .secondLeast = 0x90, .secondMost = 0xBF},
    {.least = 0xF1, .most = 0xF3, .continuations = 3, .secondLeast = 0x80, .secondMost = 0xBF},
    {.least = 0xF4, .most = 0xF4, .continuations = 3, .secondLeast = 0x80, .secondMost = 0x8F},
};

// The largest character of each length, and the marker bits of each length's lead byte.
constexpr char32_t kLastOneByte = 0x7F;
constexpr char32_t kLastTwoBytes = 0x7FF;
constexpr char32_t kLastThreeBytes = 0xFFFF;
constexpr std::uint8_t kTwoByteLead = 0xC0;
constexpr std::uint8_t kThreeByteLead = 0xE0;
constexpr std::uint8_t kFourByteLead = 0xF0;

// Six bits of the character from `shift` up, under the tag of a continuation byte. Callers pass
// the highest shift first, as UTF-8 puts the most significant bits first.
char continuation(char32_t codePoint, int shift) {
  return static_cast<char>(kContinuationTag | ((codePoint >> shift) & kContinuationBits));
}

}  // namespace

Utf8Decoder::Step Utf8Decoder::feed(std::uint8_t byte) {
  if (remaining_ == 0) {
    if (byte < kFirstMultiByte) {
      character_ = byte;
      return Step::Character;
    }
    // The ranges do not overlap, so at most one holds the byte; 80h to C1h and F5h to FFh are in
    // none and end as Refused. The mask below leaves 5, 4 or 3 bits for 1, 2 or 3 continuations:
    // 3Fh >> 2 is 0Fh, so E2h starts partial_ at 2.
    for (const Lead& lead : kLeads) {
      if (byte < lead.least || byte > lead.most) continue;
      // The lead's own bits: those below its length marker.
      partial_ = byte & (kContinuationBits >> lead.continuations);
      remaining_ = lead.continuations;
      least_ = lead.secondLeast;
      most_ = lead.secondMost;
      return Step::More;
    }
    return Step::Refused;
  }
  if (byte < least_ || byte > most_) {
    // With nothing due any more, the same byte fed again is judged as a first byte.
    remaining_ = 0;
    return Step::Broken;
  }
  // For E2h 82h ACh, partial_ goes from 2 to 82h and then to 20ACh, the euro sign.
  partial_ = (partial_ << kBitsPerContinuation) | (byte & kContinuationBits);
  // Only the second byte's range depends on the lead, so from the third on the full range holds.
  least_ = kContinuationLeast;
  most_ = kContinuationMost;
  if (--remaining_ > 0) return Step::More;
  character_ = partial_;
  return Step::Character;
}

std::optional<Utf8Character> decodeUtf8(std::string_view text) {
  Utf8Decoder decoder;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (decoder.feed(static_cast<std::uint8_t>(text[i]))) {
      case Utf8Decoder::Step::More:
        continue;
      case Utf8Decoder::Step::Character:
        return Utf8Character{.codePoint = decoder.character(), .length = i + 1};
      case Utf8Decoder::Step::Refused:
      case Utf8Decoder::Step::Broken:
        return std::nullopt;
    }
  }
  return std::nullopt;  // empty, or cut short
}

void appendUtf8(std::string& out, char32_t codePoint) {
  // Done before the length is chosen, so the branches below see only characters that UTF-8 can
  // hold; the replacement itself takes the three-byte branch.
  if ((codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate) || codePoint > kLastCodePoint)
    codePoint = kReplacementCharacter;
  if (codePoint <= kLastOneByte) {
    out += static_cast<char>(codePoint);
  } else if (codePoint <= kLastTwoBytes) {
    out += static_cast<char>(kTwoByteLead | (codePoint >> kBitsPerContinuation));
    out += continuation(codePoint, 0);
  } else if (codePoint <= kLastThreeBytes) {
    out += static_cast<char>(kThreeByteLead | (codePoint >> (2 * kBitsPerContinuation)));
    out += continuation(codePoint, kBitsPerContinuation);
    out += continuation(codePoint, 0);
  } else {
    out += static_cast<char>(kFourByteLead | (codePoint >> (3 * kBitsPerContinuation)));
    out += continuation(codePoint, 2 * kBitsPerContinuation);
    out += continuation(codePoint, kBitsPerContinuation);
    out += continuation(codePoint, 0);
  }
}

}  // namespace charset
