// What the machine is spared: counts of threads far past the cores, and input read as a stream
// that keeps only its letters, with a clear end past the largest text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "companion/source_text.h"
#include "tests/companion/companion_run.h"

namespace companion::testing {
namespace {

// Each thread asked for used to be given its own tables before the count was cut to the skips.
TEST_F(ScratchFolder, AnyThreadCountGivesTheSameOutputAtTheCostOfAFew) {
  const std::string file = write("T", "\"The god sat; a dog, a doG, at DOG stood by god.\"");
  auto run = [&](const std::string& threads) {
    return runInProcess(
        {"--threads", threads, "--skips", "1-4", "--find", "god,dog", "--shuffle", "5", file});
  };
  const Outcome one = run("1");
  ASSERT_EQ(one.code, 0) << one.err;
  for (const char* threads : {"3", "100000000", "2147483648", "1000000000000"}) {
    const Outcome many = run(threads);
    EXPECT_EQ(many.code, 0) << threads << ": " << many.err;
    EXPECT_EQ(many.out, one.out) << threads;
  }
}

struct LimitCase {
  const char* name;
  const char* file;  // "" for the scratch file below
  InputKind kind;
  ReadLimits limits;
  const char* message;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class Limits : public ScratchFolder, public ::testing::WithParamInterface<LimitCase> {};

// Past a limit the read ends with a message, however the file is read; zeros without end
// (which used to be read whole into memory, or, as a Diskfile, passed over byte by byte) among
// them.
TEST_P(Limits, EndTheReadWithAMessage) {
  const LimitCase& c = GetParam();
  const std::string scratch = write("ELEVEN", "hello world");
  const std::string name = *c.file != '\0' ? c.file : scratch;
  const SourceResult read = readSource(name, c.kind, c.limits);
  EXPECT_EQ(read.error, name + ": " + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Limits,
    ::testing::Values(
        LimitCase{"ZerosAsDetected", "/dev/zero", InputKind::Detect, {.bytes = 1 << 20},
                  "more than 1048576 bytes or 1073741824 letters, the largest input readout reads"},
        LimitCase{"ZerosAsAText", "/dev/zero", InputKind::Text, {.bytes = 1 << 20},
                  "more than 1048576 bytes or 1073741824 letters, the largest input readout reads"},
        LimitCase{"ZerosAsADiskfile", "/dev/zero", InputKind::Diskfile, {.bytes = 1 << 20},
                  "more than 1048576 bytes or 1073741824 letters, the largest input readout reads"},
        LimitCase{"LettersOfAText", "", InputKind::Detect, {.letters = 9},
                  "more than 4294967296 bytes or 9 letters, the largest input readout reads"},
        LimitCase{"FieldOfADiskfile", "", InputKind::Diskfile, {.letters = 9},
                  "its first field is longer than 9 characters, the largest text readout reads"}));

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A large file with a few letters costs little memory: it is not read whole (the sanitizers
// reserve more address space than the limit allows, so this runs in plain builds only).
TEST_F(ScratchFolder, ALargeFileOfFewLettersIsReadInLittleMemory) {
  const std::string file = write("SPARSE", "hello world");
  std::filesystem::resize_file(file, std::uintmax_t{400} << 20);
  const Outcome outcome = runScript("ulimit -v 200000; \"$READOUT\" --skips 2 '" + file + "'");
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  EXPECT_EQ(lines(outcome.out).at(1), "M I P P S C S Y P H");
}

// A long text is held about once, as a Diskfile and as a text: its letters become the search's
// symbols where they stand (two copies of them would not fit here).
TEST_F(ScratchFolder, ALongTextIsHeldOnce) {
  const std::size_t repeats = (std::size_t{80} << 20) / 22;
  std::string letters;
  std::string words;
  for (std::size_t k = 0; k < repeats; ++k) {
    letters += "ABCDEFGHIKLMNOPQRSTVY";
    words += "ABCDEFGHIK LMNOPQRSTVY ";
  }
  for (const std::string& file : {write("DISKFILE", letters), write("TEXT", words)}) {
    const Outcome outcome = runScript("ulimit -v 240000; \"$READOUT\" --skips 2-3 --threads 1 "
                                      "--find GOD '" + file + "'");
    EXPECT_EQ(outcome.code, 0) << file << ": " << outcome.err;
  }
}

// Memory that runs out ends the file with a message and exit code 1, not an abort.
TEST_F(ScratchFolder, MemoryRunningOutIsReported) {
  const std::string file = write("BIG", std::string(std::size_t{120} << 20, 'e') + " a text");
  const std::string good = write("GOOD", "STVYABC");
  const Outcome outcome =
      runScript("ulimit -v 200000; \"$READOUT\" --skips 2 '" + file + "' '" + good + "'");
  EXPECT_EQ(outcome.code, 1) << outcome.err;
  EXPECT_EQ(outcome.err, "readout: " + file + ": out of memory\n");
  EXPECT_NE(outcome.out.find("Plaintext, +4 is:\nA B C D E F G\n"), std::string::npos);
}
#endif

}  // namespace
}  // namespace companion::testing
