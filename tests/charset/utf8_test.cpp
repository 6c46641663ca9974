// The one UTF-8 rule: every well-formed character read back from its bytes, every malformed form
// refused, at the first byte that makes it so, by the whole-text reader and the byte-at-a-time one.
#include "charset/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using charset::Utf8Decoder;
using Step = Utf8Decoder::Step;

// One fresh decoder takes all the bytes in order and keeps going after a Broken step. The byte
// that broke a character is not fed again here, so the steps after a Broken one say little about
// the text.
std::vector<Step> stepsOf(const std::string& bytes) {
  Utf8Decoder decoder;
  std::vector<Step> steps;
  for (char c : bytes) steps.push_back(decoder.feed(static_cast<std::uint8_t>(c)));
  return steps;
}

struct Malformed {
  const char* what;
  std::string bytes;
  // May stop before the bytes do, at the step that settles the case, but must never be longer than
  // them: the comparison below takes this many steps from the front of the result.
  std::vector<Step> steps;  // the byte-at-a-time reader's, byte by byte
};

TEST(Utf8, RefusesEveryMalformedForm) {
  constexpr Step M = Step::More, R = Step::Refused, B = Step::Broken;
  // A byte that can start nothing is refused and leaves no state behind, so C0 AF gives two
  // refusals. The case cut short has no failing step, since a reader fed byte by byte cannot know
  // that the text has ended; only decodeUtf8 refuses it.
  const Malformed cases[] = {
      {"a lone continuation byte", "\x80", {R}},
      {"the last continuation byte", "\xBF", {R}},
      {"C0h, only ever overlong", "\xC0\xAF", {R, R}},
      {"C1h, only ever overlong", "\xC1\xBF", {R, R}},
      {"F5h, only ever past 10FFFFh", "\xF5\x80\x80\x80", {R, R, R, R}},
      {"FFh", "\xFF", {R}},
      {"an overlong three-byte form", "\xE0\x80\xAF", {M, B}},
      {"the largest overlong three-byte form", "\xE0\x9F\xBF", {M, B}},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", {M, B}},
      {"the first surrogate", "\xED\xA0\x80", {M, B}},
      {"the last surrogate", "\xED\xBF\xBF", {M, B}},
      {"the first value past 10FFFFh", "\xF4\x90\x80\x80", {M, B}},
      {"a two-byte lead then ASCII", "\xC3z", {M, B}},
      {"a three-byte lead then a lead", "\xE2\xC3\xA9", {M, B}},
      {"a four-byte character broken at its last byte", "\xF0\x9F\x98z", {M, M, M, B}},
      {"cut short", "\xE2\x82", {M, M}},
  };
  for (const Malformed& c : cases) {
    EXPECT_FALSE(charset::decodeUtf8(c.bytes)) << c.what;
    const std::vector<Step> steps = stepsOf(c.bytes);
    // For E0 80 AF three steps come back and only the first two, More and Broken, are compared.
    EXPECT_EQ(std::vector<Step>(steps.begin(), steps.begin() + c.steps.size()), c.steps) << c.what;
  }
  EXPECT_FALSE(charset::decodeUtf8(""));
}

TEST(Utf8, BrokenCharacterLeavesTheByteToStartAgain) {
  Utf8Decoder decoder;
  EXPECT_EQ(decoder.feed(0xE2), Step::More);
  EXPECT_TRUE(decoder.pending());
  // C3 is a lead byte where E2 needs a continuation. Broken clears the pending state without using
  // the byte, so a caller has to feed it again, as KeyDecoder does through ground().
  EXPECT_EQ(decoder.feed(0xC3), Step::Broken);
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.feed(0xC3), Step::More);  // the same byte, fed again, starts é
  EXPECT_EQ(decoder.feed(0xA9), Step::Character);
  // C3 gives the bits 00011 and A9 gives 101001, together E9h.
  EXPECT_EQ(decoder.character(), U'\u00e9');
}

TEST(Utf8, ReadsAndWritesEveryLengthToItsEdges) {
  struct Edge {
    char32_t codePoint;
    std::string bytes;
  };
  // Both sides of each change of length (7Fh and 80h, 7FFh and 800h, FFFFh and 10000h) and of the
  // surrogate gap. The zero character is built by count because a literal would end at it and give
  // an empty string.
  const Edge edges[] = {
      {0x00, std::string(1, '\0')}, {0x7F, "\x7F"},          {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},          {0x800, "\xE0\xA0\x80"}, {0xD7FF, "\xED\x9F\xBF"},
      {0xE000, "\xEE\x80\x80"},     {0xFFFD, "\xEF\xBF\xBD"}, {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Edge& e : edges) {
    std::string written;
    charset::appendUtf8(written, e.codePoint);
    EXPECT_EQ(written, e.bytes) << std::hex << std::uint32_t{e.codePoint};
    // The text after the character shows that reading stops at its end: for 800h the length must
    // be 3, not 7.
    const auto read = charset::decodeUtf8(e.bytes + "tail");
    // Stops the test here on failure, as the lines below dereference the result.
    ASSERT_TRUE(read) << std::hex << std::uint32_t{e.codePoint};
    EXPECT_EQ(read->codePoint, e.codePoint);
    EXPECT_EQ(read->length, e.bytes.size());
  }
}

TEST(Utf8, WritesWhatNoUtf8HoldsAsTheReplacementCharacter) {
  // Both ends of the surrogate range and the first value past 10FFFFh.
  for (const char32_t invalid : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string written;
    charset::appendUtf8(written, invalid);
    EXPECT_EQ(written, "\xEF\xBF\xBD") << std::hex << std::uint32_t{invalid};
  }
}

}  // namespace
