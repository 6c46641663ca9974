// Shuffles split into parts: every split merged gives the single run's output byte for byte,
// through GNU parallel as well, and merges of parts that do not make one run are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "companion/part_file.h"
#include "companion/sha256.h"
#include "tests/companion/companion_run.h"

namespace companion::testing {
namespace {

// Splits shuffle runs into part files, merges them, and holds the result against the single run
// with the same arguments. The Parts fixture writes two texts, and its makeParts runs the shares
// of a split one after the other; the tests hand the resulting files to --merge. The refusal tests
// mix parts of different runs or edit one, and expect exit code 1, a message naming what is wrong
// and no output. The digest and the part file's reader and writer are also tested directly.
constexpr int kBadInput = 1;

// Takes its first list by value, so a caller's base arguments stay as they were and can be reused
// for the next run.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Parts : public ScratchFolder {
 protected:
  // The base class goes first: write() needs the scratch folder to be there.
  void SetUp() override {
    ScratchFolder::SetUp();
    // Other tests rely on this wording. It has 76 letters and its first "god" is letters 4 to 6,
    // which the edits in EditedPartsAreRefusedNamingTheFile search for and quote in their
    // messages.
    text = write("TEXT", "\"The god sat by the dog; a dog, a doG, at DOG stood by god and a tog."
                         " Then the lamb ate, and the tree stood.\"");
    other = write("OTHER", "\"God is good, a dog is a dog, and the lamb is on the tree.\"");
  }

  // The part files of `args` split `parts` ways.
  std::vector<std::string> makeParts(const std::vector<std::string>& args, std::size_t parts,
                                     const std::string& stem = "part") {
    // Shares count from 1, so a split in 3 runs 1/3, 2/3 and 3/3 into part1.json to part3.json. A
    // later call with the same stem overwrites those files; only the names returned belong to this
    // split, whatever a larger one left behind.
    std::vector<std::string> files;
    for (std::size_t k = 1; k <= parts; ++k) {
      files.push_back((dir() / (stem + std::to_string(k) + ".json")).string());
      const std::string share = std::to_string(k) + "/" + std::to_string(parts);
      const Outcome made =
          runInProcess(concat({"--part", share, "--part-output", files.back()}, args));
      // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
      // Standard output must stay empty because the part went to its file.
      EXPECT_EQ(made.code, 0) << made.err;
      EXPECT_EQ(made.out, "");
    }
    return files;
  }

  std::string text;
  std::string other;
};

TEST_F(Parts, MergedGiveTheSingleRunsOutputInEveryFormat) {
  // Where --raw is given it stands last, since the check on the hits below looks only at
  // flags.back().
  const std::vector<std::vector<std::string>> flagSets = {{}, {"--reverse"}, {"--raw"},
                                                          {"--reverse", "--raw"}};
  for (const char* seed : {"1", "987654321"}) {
    for (const std::vector<std::string>& flags : flagSets) {
      const std::vector<std::string> args = concat(
          {"--threads", "2", "--skips", "1-6", "--find", "god,dog,lamb", "--shuffle", "14", "--seed", seed}, flags);
      for (const std::vector<std::string>& files :
           {std::vector<std::string>{text}, std::vector<std::string>{text, other}}) {
        // 16 parts of 14 copies: the last two count none, and merge all the same.
        for (const std::size_t parts : {1u, 3u, 7u, 16u}) {
          // Made once, with no --format, and then merged into all three formats: one set of parts
          // has to serve each of them.
          const std::vector<std::string> made = makeParts(concat(args, files), parts);
          for (const char* format : {"text", "csv", "json"}) {
            const Outcome single = runInProcess(concat({"--format", format}, concat(args, files)));
            ASSERT_EQ(single.code, 0) << single.err;
            // Without this, two outputs that both lack hits would compare equal and prove nothing
            // about merging them.
            if (!flags.empty() && flags.back() == "--raw") {  // the hits are merged too
              EXPECT_NE(single.out.find("forward"), std::string::npos) << single.out;
            }
            const Outcome merged = runInProcess(concat({"--merge", "--format", format}, made));
            EXPECT_EQ(merged.code, 0) << merged.err;
            EXPECT_EQ(merged.out, single.out) << format << ", seed " << seed << ", " << parts
                                              << " parts, " << flags.size() << " flags, "
                                              << files.size() << " files";
          }
        }
      }
    }
  }
}

// The merge prints in the format the parts were made with, as the command without --part would.
TEST_F(Parts, WithoutAnOutputFileGoToStandardOutputAndAnyOrderMerges) {
  const std::vector<std::string> args = {"--format", "csv", "--raw", "--find", "god,dog",
                                         "--shuffle", "5", text};
  std::vector<std::string> files;
  // Part 2 comes first, so the merge gets its files out of order and has to go by the numbers
  // inside them.
  for (const char* share : {"2/2", "1/2"}) {
    const Outcome made = runInProcess(concat({"--part", share}, args));
    ASSERT_EQ(made.code, 0) << made.err;
    // The share's first character names the file: "2/2" is written to p2.
    files.push_back(write(std::string("p") + share[0], made.out));
  }
  EXPECT_EQ(runInProcess(concat({"--merge"}, files)).out, runInProcess(args).out);
}

// Parts made with different formats merge in part 1's, and the merge says so (unless --format
// chooses).
TEST_F(Parts, MadeWithAnotherFormatAreNamedWithTheFormatWritten) {
  // Part 1 is csv and part 2 json. The json part is named first on the merge's command line, so
  // the csv result shows that the part number decides and not the order of the arguments.
  const std::vector<std::string> args = {"--find", "god,dog", "--shuffle", "4", text};
  const std::string one = write("ONE", runInProcess(concat({"--part", "1/2", "--format", "csv"}, args)).out);
  const std::string two = write("TWO", runInProcess(concat({"--part", "2/2", "--format", "json"}, args)).out);
  const Outcome merged = runInProcess({"--merge", two, one});
  EXPECT_EQ(merged.code, 0);
  EXPECT_EQ(merged.err, "readout: " + two +
                            " was made with --format json; the merge writes csv, part 1's (give "
                            "--format to choose)\n");
  EXPECT_EQ(merged.out, runInProcess(concat({"--format", "csv"}, args)).out);
  // A format given to the merge settles the matter, so the notice is gone.
  EXPECT_EQ(runInProcess({"--merge", "--format", "text", two, one}).err, "");
}

TEST_F(Parts, RunThroughGnuParallelMergeIntoTheSingleRun) {
  if (std::system("command -v parallel >/dev/null 2>&1") != 0) GTEST_SKIP() << "no GNU parallel";
  const std::string args = "--raw --skips 1-5 --find god,dog,lamb --shuffle 40 --seed 11";
  // Working inside the folder lets every command name the file plainly as TEXT, the name that the
  // output rows carry.
  const std::string inFolder = "cd '" + dir().string() + "' && ";
  const Outcome single = runScript(inFolder + "\"$READOUT\" --format csv " + args + " TEXT");
  ASSERT_EQ(single.code, 0) << single.err;
  // Makes sure there is a hit of GOD in the single run, so the comparison at the end covers hits
  // as well as counts.
  ASSERT_NE(single.out.find("\nhit,TEXT,1,1,forward,GOD,"), std::string::npos) << single.out;
  // parallel puts each number in place of {}, so 3 gives --part 3/6 and part3.json, four jobs at a
  // time and finishing in any order. The && holds the merge back until all have succeeded, and as
  // the parts go to files, standard output holds the merge alone.
  const Outcome merged = runScript(
      inFolder + "parallel --will-cite -j 4 \"$READOUT\" " + args +
      " --threads 1 --part {}/6 --part-output part{}.json TEXT ::: 1 2 3 4 5 6 &&"
      " \"$READOUT\" --merge --format csv part*.json");
  EXPECT_EQ(merged.code, 0) << merged.err;
  EXPECT_EQ(merged.out, single.out);
}

struct BadMerge {
  const char* name;
  std::vector<std::string> parts;  // "A2" is part 2 of run A (of 3); "cut" part 2 of A cut short
  // Leaves out the leading "readout: " and the line end, which the test adds.
  std::string message;             // "@" stands for the scratch folder and a slash
};

// gtest finds this by its argument type and shows the row's name in place of the struct's raw
// contents.
void PrintTo(const BadMerge& b, std::ostream* os) { *os << b.name; }

class BadMerges : public Parts, public ::testing::WithParamInterface<BadMerge> {};

TEST_P(BadMerges, AreRefusedNamingThePart) {
  const std::vector<std::string> base = {"--find", "god,dog", "--shuffle", "9", "--seed", "4"};
  struct Run {
    char name;
    std::vector<std::string> args;
    std::size_t parts;
  };
  // T, W, S and M each differ from A in one thing: the text, the words, the seed or the number of
  // parts. A refusal can therefore have only the reason its row expects. The run's letter is the
  // file stem, which gives names such as A2.json.
  for (const Run& r : {Run{'A', concat(base, {text}), 3},
                       Run{'T', concat(base, {other}), 3},
                       Run{'W', {"--find", "god,lamb", "--shuffle", "9", "--seed", "4", text}, 3},
                       Run{'S', {"--find", "god,dog", "--shuffle", "9", "--seed", "5", text}, 3},
                       Run{'M', concat(base, {text}), 4}})
    makeParts(r.args, r.parts, std::string(1, r.name));
  const std::string whole = (dir() / "A2.json").string();
  const Outcome full = runScript("cat '" + whole + "'");
  // The first half of a good part: it starts properly but has lost its end.
  write("cut.json", full.out.substr(0, full.out.size() / 2));

  std::vector<std::string> args = {"--merge"};
  for (const std::string& p : GetParam().parts) args.push_back((dir() / (p + ".json")).string());
  const Outcome merged = runInProcess(args);
  std::string message = GetParam().message;
  // Repeats until no mark is left, as the Twice row has two.
  for (std::size_t at; (at = message.find('@')) != std::string::npos;)
    message.replace(at, 1, dir().string() + "/");
  EXPECT_EQ(merged.code, kBadInput);
  EXPECT_EQ(merged.err, "readout: " + message + "\n");
  EXPECT_EQ(merged.out, "");
}

// In the rows that mix runs, the part numbers are still 1, 2 and 3, so nothing is missing or
// doubled and only the foreign part can be refused. A1 comes first there and is the part the
// others are measured against.
INSTANTIATE_TEST_SUITE_P(
    Parts, BadMerges,
    ::testing::Values(
        BadMerge{"Missing", {"A1", "A3"}, "part 2 of 3 is missing"},
        BadMerge{"SeveralMissing", {"A2"}, "parts 1, 3 of 3 are missing"},
        BadMerge{"Twice", {"A1", "A2", "A2", "A3"}, "@A2.json: part 2 of 3 given twice (also @A2.json)"},
        BadMerge{"AnotherText", {"A1", "T2", "A3"},
                 "@T2.json: not a part of the run of @A1.json (another text)"},
        BadMerge{"OtherWords", {"A1", "A2", "W3"},
                 "@W3.json: not a part of the run of @A1.json (other words)"},
        BadMerge{"AnotherSeed", {"A1", "S2", "A3"},
                 "@S2.json: not a part of the run of @A1.json (another seed)"},
        BadMerge{"AnotherNumberOfParts", {"A1", "A2", "M3"},
                 "@M3.json: not a part of the run of @A1.json (another number of parts)"},
        BadMerge{"CutShort", {"A1", "cut", "A3"},
                 "@cut.json: not a readout part file, or one cut short"},
        BadMerge{"NoSuchFile", {"A1", "A9"}, "@A9.json: No such file or directory"}));

// A part file edited by hand: its own digest finds any edit, and the counts that must hold within a
// part are checked as well (for a digest made again after the edit). Each is refused naming the
// file, and nothing is printed.
TEST_F(Parts, EditedPartsAreRefusedNamingTheFile) {
  // An edit with the old digest left in place is caught by the digest. With signedAgain the digest
  // fits the edited contents, so the checks on the counts have to find the damage.
  struct Damage {
    const char* label;
    std::string from, to;  // the edit
    bool signedAgain;      // the part digest made again after it
    std::string message;   // after "readout: FILE: damaged: "
  };
  // The same edit to 999 appears twice, once for each check. Nine copies in three parts are 3 to a
  // part, so 999 is too many; 77 is one past the text's last letter.
  const Damage damages[] = {
      {"a count of copies edited", R"("shuffled_at_least":[0,0])", R"("shuffled_at_least":[999,0])",
       false, "its contents do not match its part digest"},
      {"shuffled hits edited", R"("shuffled_hits":[4,4])", R"("shuffled_hits":[5,4])", false,
       "its contents do not match its part digest"},
      {"a hit position moved", "[4,5,6]", "[4,5,7]", false,
       "its contents do not match its part digest"},
      {"a count of copies past the part's copies", R"("shuffled_at_least":[0,0])",
       R"("shuffled_at_least":[999,0])", true,
       "999 copies with at least as many hits of GOD among its 3 copies"},
      {"a hit line deleted", "[1,1,0,0,[4,5,6]],\n", "", true,
       "8 hits of GOD listed where it counts 9"},
      {"a hit past the text", "[4,5,6]", "[4,5,77]", true, "a hit at letter 77 of 76"},
      {"no part digest", "\"part_digest\"", "\"digest_of_part\"", false,
       "it has no part digest (or was made by an earlier readout: make it again)"},
  };
  const std::vector<std::string> made =
      makeParts({"--raw", "--skips", "1-5", "--find", "god,dog", "--shuffle", "9", "--seed", "4", text}, 3);
  const std::string whole = runScript("cat '" + made[0] + "'").out;
  // The untouched parts must merge, so that a refusal below can come only from the edit.
  ASSERT_EQ(runInProcess(concat({"--merge"}, made)).code, 0);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.label);
    std::string edited = whole;
    const std::size_t at = edited.find(d.from);
    // Fails if the part file is no longer written this way; otherwise the edit would change
    // nothing.
    ASSERT_NE(at, std::string::npos) << d.from;
    edited.replace(at, d.from.size(), d.to);
    if (d.signedAgain) {
      // The old digest is worked out from the unedited body and looked up in the edited file,
      // where it still stands; the new one is taken from the edited body.
      const std::string digest = sha256Hex(*partBody(whole));
      const std::size_t old = edited.rfind(digest);
      ASSERT_NE(old, std::string::npos);
      edited.replace(old, digest.size(), sha256Hex(*partBody(edited)));
    }
    const std::string name = write("EDITED.json", edited);
    // The edited file takes the place of part 1; parts 2 and 3 are as made.
    const Outcome merged = runInProcess({"--merge", name, made[1], made[2]});
    EXPECT_EQ(merged.code, kBadInput);
    EXPECT_EQ(merged.err, "readout: " + name + ": damaged: " + d.message + "\n");
    EXPECT_EQ(merged.out, "");
  }
}

// The digest the parts are told apart by, checked against the standard's own examples.
TEST(Sha256, GivesTheKnownDigests) {
  struct Case {
    std::string bytes;
    const char* digest;
  };
  // The lengths matter with 64-byte blocks. At 56 bytes the padding no longer fits and spills into
  // a second block (56 + 1 + 8 is 65); a million bytes are exactly 15625 blocks, so the padding
  // gets one of its own.
  for (const Case& c : {
           Case{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
           Case{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
           Case{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
           Case{std::string(1'000'000, 'a'),
                "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
       })
    EXPECT_EQ(sha256Hex(c.bytes), c.digest) << c.bytes.size() << " bytes";
}

}  // namespace
}  // namespace companion::testing

namespace companion::testing {
namespace {

// A part file read back writes as the same part: a digest damaged into any text (a fuzzing
// finding: backslashes in it were halved on every pass) is written as it was read.
TEST(PartFile, WritesBackWhatItReadEvenOfADamagedDigest) {
  PartFile part;
  part.run.words = {"LION"};
  part.run.skips = {2, 5};
  part.run.shuffles = 2;
  part.run.parts = 2;
  part.part = 1;
  FilePart file;
  file.name = "t.txt";
  // In memory this is 87ae, two backslashes, a quote and 0e: both kinds of character that a JSON
  // string must escape.
  file.digest = "87ae\\\\\"0e";
  file.letters = 4;
  file.found = {0};
  file.expected = {0.5};
  file.shuffled.hits = {0};
  // Two shuffles in two parts leave one copy here, so 1 is the highest count that fits. The lists
  // hold one entry each, for the single word.
  file.shuffled.atLeast = {1};
  part.files.push_back(file);
  const std::string written = writePart(part);
  std::string why;
  const std::optional<PartFile> read = readPart(written, why);
  ASSERT_TRUE(read.has_value()) << why << "\n" << written;
  EXPECT_EQ(read->files.at(0).digest, file.digest);
  // Writing the part again compares everything the format holds, without naming each field.
  EXPECT_EQ(writePart(*read), written);
}

}  // namespace
}  // namespace companion::testing
