// Keyboard bytes to PC keys: a table of what terminals send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace {

// Two characters, a zero and then the scan code, which keeps these apart from the one-character
// strings of key().
std::string scan(int code) { return std::string{'\0', static_cast<char>(code)}; }
std::string key(int code) { return std::string(1, static_cast<char>(code)); }

struct DecodeCase {
  // Becomes the test's name too, so gtest needs it unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string bytes;
  std::vector<std::string> keys;  // after the bytes and, when still pending, the time-out
};

// gtest finds this by its name and argument types, and prints the case's name instead of the
// struct's contents.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// Feeds all bytes in one go to a fresh decoder, so no state passes between cases, then collects
// the keys in order.
std::vector<std::string> decode(const std::string& bytes) {
  terminal::KeyDecoder decoder;
  decoder.feed(bytes);
  // A lone escape might still begin a sequence, so it counts as the Escape key only once the
  // time-out settles it.
  if (decoder.pending()) decoder.timeOut();
  std::vector<std::string> keys;
  while (decoder.hasKey()) keys.push_back(decoder.takeKey());
  return keys;
}

class KeyDecoderTable : public ::testing::TestWithParam<DecodeCase> {};

// Compares the whole list, so an extra key fails a case just as a missing one does.
TEST_P(KeyDecoderTable, Decodes) { EXPECT_EQ(decode(GetParam().bytes), GetParam().keys); }

// Many cases end in a plain letter to show that decoding picks up again at the right byte. An
// unknown sequence must vanish up to its final byte, or its digits would appear as typed keys:
// "\x1b[99~a" gives only "a". Modifiers are ignored, so "\x1b[1;5C" is the same scan code 77 as
// "\x1b[C". A broken UTF-8 character is dropped without the byte that broke it: C3h followed by
// "z" still gives "z", and an escape in the middle still starts its arrow key.
const DecodeCase kCases[] = {
    {"Printable", "aZ 9~", {"a", "Z", " ", "9", "~"}},
    {"BackspaceAsDelete", "\x7f", {key(8)}},
    {"BackspaceAsCtrlH", "\b", {key(8)}},
    {"EnterAsCarriageReturn", "\r", {key(13)}},
    {"EnterAsLineFeed", "\n", {key(13)}},
    {"Tab", "\t", {key(9)}},
    {"ControlKeyAsItsCode", "\x01\x1a", {key(1), key(26)}},
    {"CtrlAt", std::string(1, '\0'), {scan(3)}},
    {"LoneEscape", "\x1b", {key(27)}},
    {"AltLetter", "\x1bx", {scan(45)}},
    {"AltCapitalLetter", "\x1b" "A", {scan(30)}},
    {"AltDigit", "\x1b" "1", {scan(120)}},
    {"EscapeThenPunctuation", "\x1b.", {key(27), "."}},
    {"TwoEscapes", "\x1b\x1b", {key(27), key(27)}},
    {"ArrowsCsi", "\x1b[A\x1b[B\x1b[C\x1b[D", {scan(72), scan(80), scan(77), scan(75)}},
    {"ArrowsSs3", "\x1bOA\x1bOB\x1bOC\x1bOD", {scan(72), scan(80), scan(77), scan(75)}},
    {"ArrowWithModifier", "\x1b[1;5C", {scan(77)}},
    {"HomeEndLetters", "\x1b[H\x1b[F\x1bOH\x1bOF", {scan(71), scan(79), scan(71), scan(79)}},
    {"HomeEndTilde", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {scan(71), scan(79), scan(71), scan(79)}},
    {"InsertDeletePages", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {scan(82), scan(83), scan(73), scan(81)}},
    {"DeleteWithModifier", "\x1b[3;2~", {scan(83)}},
    {"RxvtEndings", "\x1b[3$\x1b[5^\x1b[6@", {scan(83), scan(73), scan(81)}},
    {"F1ToF4Ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {scan(59), scan(60), scan(61), scan(62)}},
    {"F1ToF4Csi", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {scan(59), scan(60), scan(61), scan(62)}},
    {"F1WithModifier", "\x1b[1;2P", {scan(59)}},
    {"F5ToF10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {scan(63), scan(64), scan(65), scan(66), scan(67), scan(68)}},
    {"F11F12", "\x1b[23~\x1b[24~", {scan(133), scan(134)}},
    {"LinuxConsoleF1ToF5", "\x1b[[A\x1b[[E", {scan(59), scan(63)}},
    {"ShiftTab", "\x1b[Z", {scan(15)}},
    {"KeypadApplicationMode", "\x1bOM\x1bOq\x1bOk", {key(13), "1", "+"}},
    {"UnknownCsiDroppedWhole", "\x1b[99~a\x1b[12;34;56xb", {"a", "b"}},
    {"MouseReportDropped", "\x1b[<0;12;5Mq", {"q"}},
    {"FocusReportDropped", "\x1b[I\x1b[O", {}},
    {"CutShortSequenceDropped", "\x1b[1;", {}},
    {"OverlongSequenceDropped", "\x1b[" + std::string(40, '1') + "~k", {"k"}},
    {"Utf8InTheSet", "\xc3\xa9\xc3\x87\xc2\xbd\xe2\x96\x91", {key(0x82), key(0x80), key(0xAB), key(0xB0)}},
    {"Utf8NotInTheSet", "\xe2\x82\xac\xf0\x9f\x98\x80z", {"z"}},
    {"BrokenUtf8Dropped", "\xc3z\x80\xffy", {"z", "y"}},
    // An overlong \u00e9 and one in C1h's two bytes: no key, though \u00e9 is in the set.
    {"OverlongUtf8Dropped", "\xe0\x83\xa9" "a\xc1\xa9" "b", {"a", "b"}},
    {"Utf8BrokenByEscapeKeepsTheKey", "\xe2\x96\x1b[A", {scan(72)}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& c) { return std::string(c.param.name); });

// Covers what the table cannot, since decode() feeds everything at once: a sequence arriving in
// three reads.
TEST(KeyDecoderTest, SequenceSplitAcrossReadsStillDecodes) {
  terminal::KeyDecoder decoder;
  decoder.feed(std::string("\x1b"));
  EXPECT_TRUE(decoder.pending());
  EXPECT_FALSE(decoder.hasKey());
  decoder.feed(std::string("[2"));
  // The split falls inside the number 24, so the digit 2 must be kept between feeds; read alone,
  // "2~" would end Insert's sequence.
  decoder.feed(std::string("4~"));
  EXPECT_FALSE(decoder.pending());
  // ASSERT ends the test here if there is no key, so takeKey is not called without one.
  ASSERT_TRUE(decoder.hasKey());
  EXPECT_EQ(decoder.takeKey(), scan(134));
}

}  // namespace
