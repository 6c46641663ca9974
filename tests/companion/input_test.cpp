// How a FILE becomes a ciphertext: a Diskfile by the readout program's reading rule, any other
// text reduced to the alphabet, and either forced; and how words are reduced the same way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "companion/source_text.h"
#include "companion/word_list.h"
#include "tests/readout/session.h"

namespace companion {
namespace {

struct InputCase {
  const char* bytes;
  InputKind kind;
  bool diskfile;
  const char* cipher;
};

void PrintTo(const InputCase& c, std::ostream* os) {
  constexpr const char* kKindNames[] = {"detected", "as a Diskfile", "as a text"};
  *os << ::testing::PrintToString(c.bytes) << ' ' << kKindNames[static_cast<int>(c.kind)];
}

class Input : public ::testing::TestWithParam<InputCase> {};

// The bytes as a file, read as readout reads the files it is given.
SourceResult readBytes(const std::string& bytes, InputKind kind) {
  const std::string path = ::testing::TempDir() + "input_test_" + std::to_string(::getpid());
  std::ofstream(path, std::ios::binary) << bytes;
  SourceResult read = readSource(path, kind);
  std::remove(path.c_str());
  return read;
}

TEST_P(Input, ReadsTheLettersItsKindGives) {
  const InputCase c = GetParam();
  const SourceResult read = readBytes(c.bytes, c.kind);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.text.diskfile, c.diskfile);
  EXPECT_EQ(read.text.cipher, c.cipher);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Input,
    ::testing::Values(
        // The two writers' Diskfiles, and one typed by hand in small letters.
        InputCase{"ABCDE", InputKind::Detect, true, "ABCDE"},
        InputCase{"ABCDE\r\n", InputKind::Detect, true, "ABCDE"},
        InputCase{"abcde\n", InputKind::Detect, true, "ABCDE"},
        // Letters with one line end anywhere are a Diskfile too, read as the readout program
        // reads it: a carriage return ends its field, a lone line feed is passed over.
        InputCase{"ABCDE\r\nFGH", InputKind::Detect, true, "ABCDE"},
        InputCase{"ABCDE\rFGH", InputKind::Detect, true, "ABCDE"},
        InputCase{"ABCDE\nFGH", InputKind::Detect, true, "ABCDEFGH"},
        // Texts: every line and every letter kept, folded into the alphabet.
        InputCase{"\"Jump, quick Wax zebra!", InputKind::Detect, false, "IVMPQVICKVAEBRA"},
        InputCase{"abc, def\nghi\n", InputKind::Detect, false, "ABCDEFGHI"},
        InputCase{"JUMPS", InputKind::Detect, false, "IVMPS"},
        InputCase{"ABC\r\nDEF\r\n", InputKind::Detect, false, "ABCDEF"},
        InputCase{"ABC\n\nDEF", InputKind::Detect, false, "ABCDEF"},
        // Forced as a Diskfile: the first field, bit 5 cleared, other letters kept as they are.
        InputCase{"abc, def\nghi\n", InputKind::Diskfile, true, "ABC"},
        InputCase{"jumps\x1a more", InputKind::Diskfile, true, "JUMPS"},
        InputCase{"\"two\nlines\"", InputKind::Diskfile, true, "TWO\nLINES"},
        // Forced as a text.
        InputCase{"ABCDE\r\n", InputKind::Text, false, "ABCDE"}));

// A whole book: no limit below the machine's memory, for a Diskfile as for a text.
TEST(Input, ReadsTextsFarLongerThanTheReadoutProgramHolds) {
  const std::string book = readout::testing::capitalLetters(200'000);
  for (const std::string& bytes : {book, "\"" + book + "\r\n, and more"}) {
    const SourceResult read = readBytes(bytes, InputKind::Detect);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.text.cipher.size(), book.size() + (bytes == book ? 0 : 7));
  }
  const SourceResult forced = readBytes("\"" + book, InputKind::Diskfile);
  EXPECT_EQ(forced.text.cipher, book);
}

TEST(Words, AreReducedLikeTextsAndKeptOnce) {
  Options options;
  options.findWords = {"God", "GOD", "Jesus", "wax", "it's"};
  const WordList list = collectWords(options);
  EXPECT_EQ(list.error, "");
  EXPECT_EQ(list.words, (std::vector<std::string>{"GOD", "IESVS", "VA", "ITS"}));
}

}  // namespace
}  // namespace companion
