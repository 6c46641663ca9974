// Bad command lines and unusable input: a message naming the trouble and a non-zero exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/companion/companion_run.h"

namespace companion::testing {
namespace {

// Input that can't be used, which takes in a word list as well as a text: a missing --words file
// ends with 1, not 2.
constexpr int kBadInput = 1;
constexpr int kBadCommand = 2;

// One case of the table below: the arguments to run with, and the exit code and error text they
// must bring.
struct Refusal {
  std::vector<std::string> args;  // "@NAME" stands for the scratch file NAME
  int code;
  // Matched as a fragment of the error output, so a case may leave out the path or the end of a
  // long message.
  std::string message;  // "@" stands for the scratch folder and a slash
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Refusal's own namespace;
// without it a failing case would be shown as raw bytes. The arguments keep their "@" marks here.
void PrintTo(const Refusal& r, std::ostream* os) {
  *os << "readout";
  for (const std::string& a : r.args) *os << ' ' << a;
}

// Only the parameter interface is added, because ScratchFolder is already a test fixture and
// TestWithParam would bring in a second Test base. The leading :: is needed: inside
// companion::testing, a bare testing:: would mean this namespace.
class Refusals : public ScratchFolder, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, AreClear) {
  // Holds 4 + 7 + 1 + 3 + 5 = 20 letters, the number the "--skips 2-30" case expects in its
  // message; change both together.
  write("TEXT", "\"Some letters, a few words.");
  write("EMPTY", "");
  // Not empty, yet without a letter: this must be refused just as EMPTY is.
  write("PUNCT", "1234 ... !!\n");
  // Two characters, one short of the three that the expected message asks of a Diskfile.
  write("TWO", "AB");
  write("WORDS", "god\n");
  // A path that exists but can't be read as a file, given both as a text and as a word list.
  std::filesystem::create_directory(dir() / "FOLDER");
  std::vector<std::string> args;
  // Only a leading "@" is a mark: "@TEXT" becomes the path of TEXT in the scratch folder, while
  // "--skips=2-x" passes unchanged.
  for (const std::string& a : GetParam().args)
    args.push_back(a.starts_with('@') ? (dir() / a.substr(1)).string() : a);
  const Outcome outcome = runInProcess(args);
  std::string message = GetParam().message;
  // Only the first "@" is replaced, so a message can name one scratch path. The slash is added by
  // hand because dir() is joined here as plain text.
  if (const std::size_t at = message.find('@'); at != std::string::npos)
    message.replace(at, 1, dir().string() + "/");
  EXPECT_EQ(outcome.code, GetParam().code) << outcome.err;
  EXPECT_NE(outcome.err.find(message), std::string::npos) << outcome.err;
  // Searching backwards from index 0 can match only at index 0, so this demands that the error
  // output begins with the program's name.
  EXPECT_EQ(outcome.err.rfind("readout: ", 0), 0u) << outcome.err;
}

// Instances are named by their index, so a case put in the middle renumbers those after it. Where
// several rules could refuse a command, the other options are chosen to satisfy the rest: the
// "--grid 9" case also gives --find and --shuffle, so that --part is in order and the grid is what
// gets refused. /dev/zero never yields a line end, so that case ends only through the limit on
// line length.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Refusals,
    ::testing::Values(
        Refusal{{"--bogus", "@TEXT"}, kBadCommand, "unknown option '--bogus'"},
        Refusal{{}, kBadCommand, "no input file"},
        Refusal{{"--skips", "0", "@TEXT"}, kBadCommand, "bad value '0' for --skips"},
        Refusal{{"--skips", "9-3", "@TEXT"}, kBadCommand, "bad value '9-3' for --skips"},
        Refusal{{"--skips=2-x", "@TEXT"}, kBadCommand, "bad value '2-x' for --skips"},
        Refusal{{"--skips", "2-30", "@TEXT"},
                kBadCommand,
                "skip 30 is longer than the text's 20 letters"},
        Refusal{{"--format", "xml", "@TEXT"}, kBadCommand, "bad value 'xml' for --format"},
        Refusal{{"--grid", "0", "@TEXT"}, kBadCommand, "bad value '0' for --grid"},
        Refusal{{"--grid", "5", "--format", "csv", "@TEXT"}, kBadCommand, "--grid is a view"},
        Refusal{{"--format", "svg", "@TEXT"}, kBadCommand, "give --grid WIDTH"},
        Refusal{{"--grid", "5", "--grid-rows", "3", "@TEXT"}, kBadCommand,
                "--grid-rows narrows the svg and html grid"},
        Refusal{{"--grid", "5", "--format", "svg", "--grid-rows", "-1", "@TEXT"}, kBadCommand,
                "bad value '-1' for --grid-rows (a number of rows, or all)"},
        Refusal{{"--grid", "5", "--format", "html", "@TEXT", "@TEXT"},
                kBadCommand,
                "draw one FILE's grid"},
        Refusal{{"--shuffle", "4", "@TEXT"}, kBadCommand, "--shuffle needs words"},
        Refusal{{"--find", "god,xz", "@TEXT"}, kBadCommand, "'xz' has no letter"},
        Refusal{{"--input", "binary", "@TEXT"}, kBadCommand, "bad value 'binary' for --input"},
        Refusal{{"@TEXT", "--skips"}, kBadCommand, "--skips needs a value"},
        Refusal{{"@MISSING"}, kBadInput, "MISSING: No such file or directory"},
        Refusal{{"@FOLDER"}, kBadInput, "FOLDER: Is a directory"},
        Refusal{{"@EMPTY"}, kBadInput, "EMPTY: no letters to read"},
        Refusal{{"--input", "diskfile", "@EMPTY"}, kBadInput, "EMPTY: empty file"},
        Refusal{{"@PUNCT"}, kBadInput, "PUNCT: no letters to read"},
        Refusal{{"@TWO"},
                kBadInput,
                "TWO: not a Diskfile: fewer than 3 characters (give --input text to read it as "
                "a text)"},
        Refusal{{"--seed", "-5", "@TEXT"},
                kBadCommand,
                "bad value '-5' for --seed (a whole number, 0 or more)"},
        Refusal{{"--find", "god", "--part", "1/2", "@TEXT"}, kBadCommand, "--part splits the copies"},
        Refusal{{"--part", "3/2", "@TEXT"}, kBadCommand, "bad value '3/2' for --part"},
        Refusal{{"--part", "0/2", "@TEXT"}, kBadCommand, "bad value '0/2' for --part"},
        Refusal{{"--find", "god", "--shuffle", "4", "--part", "1/2", "--grid", "9", "@TEXT"},
                kBadCommand,
                "--grid cannot be split into parts"},
        Refusal{{"--part-output", "@P", "@TEXT"}, kBadCommand, "--part-output needs --part"},
        Refusal{{"--merge", "--find", "god", "@TEXT"},
                kBadCommand,
                "--find cannot be given with --merge"},
        Refusal{{"--merge"}, kBadCommand, "--merge needs the part files"},
        Refusal{{"--merge", "--format", "svg", "@TEXT"}, kBadCommand, "--merge prints text"},
        Refusal{{"--merge", "@TEXT"}, kBadInput, "TEXT: not a readout part file"},
        Refusal{{"--words", "@NOLIST", "@TEXT"}, kBadInput, "--words @NOLIST: No such file"},
        Refusal{{"--words", "@FOLDER", "@TEXT"}, kBadInput, "--words @FOLDER: Is a directory"},
        Refusal{{"--words", "/dev/zero", "@TEXT"},
                kBadInput,
                "--words /dev/zero: line 1 is longer than 4096 bytes"}));

// The missing file comes first on purpose: were it last, a program that stopped at the first
// failure would pass too.
TEST_F(ScratchFolder, AFileThatFailsLeavesTheOthersRead) {
  const std::string good = write("GOOD", "STVYABC");
  const Outcome outcome = runInProcess({"--skips", "2", (dir() / "MISSING").string(), good});
  // One failure sets the exit code, even though the other file was read and printed.
  EXPECT_EQ(outcome.code, kBadInput);
  // Four places on in the 21-letter alphabet, S, T, V and Y wrap round to A, B, C and D, and A, B,
  // C become E, F, G. A search, not an equality, leaves room for further output.
  EXPECT_NE(outcome.out.find(good + ": 7 letters\nPlaintext, +4 is:\nA B C D E F G\n"),
            std::string::npos)
      << outcome.out;
}

// Help that was asked for is no refusal: it goes to standard output with code 0. The list is kept
// by hand, so a new option is checked only once it is added here.
TEST(Help, ListsEveryOption) {
  const Outcome outcome = runInProcess({"--help"});
  EXPECT_EQ(outcome.code, 0);
  for (const char* option :
       {"--input", "--reverse", "--skips", "--find", "--words", "--raw", "--shuffle", "--seed",
        "--threads", "--format", "--grid", "--grid-rows", "--part", "--part-output", "--merge",
        "--help"})
    EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace companion::testing
