// Output that cannot be written: a message with the reason and exit code 3, never a quiet 0;
// the default end by SIGPIPE stays as it is.
#include <gtest/gtest.h>

#include <string>

#include "tests/companion/companion_run.h"

namespace companion::testing {
namespace {

constexpr int kWriteFailed = 3;
constexpr int kEndedBySigpipe = 128 + 13;

struct WriteCase {
  const char* name;
  const char* script;  // $F: a text file; the status readout ended with is the script's
  int code;
  const char* message;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteErrors : public ScratchFolder, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteErrors, AreReported) {
  const std::string file = write("T", std::string(3000, 'a') + " and some words");
  const Outcome outcome = runScript("F='" + file + "'; " + GetParam().script);
  EXPECT_EQ(outcome.code, GetParam().code) << outcome.err;
  if (*GetParam().message == '\0') {
    EXPECT_EQ(outcome.err, "");
  } else {
    EXPECT_EQ(outcome.err, std::string("readout: cannot write the output: ") +
                               GetParam().message + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, WriteErrors,
    ::testing::Values(
        WriteCase{"FullDevice", R"("$READOUT" "$F" >/dev/full)", kWriteFailed,
                  "No space left on device"},
        WriteCase{"ClosedOutput", R"("$READOUT" "$F" >&-)", kWriteFailed, "Bad file descriptor"},
        WriteCase{"HelpOnAFullDevice", R"("$READOUT" --help >/dev/full)", kWriteFailed,
                  "No space left on device"},
        WriteCase{"MergeOnAFullDevice",
                  R"("$READOUT" --find and --shuffle 2 --part 1/1 "$F" >"$F.part" &&
                     "$READOUT" --merge "$F.part" >/dev/full)",
                  kWriteFailed, "No space left on device"},
        WriteCase{"ClosedPipeWithSigpipeIgnored",
                  R"(trap '' PIPE; "$READOUT" --skips 2-200 "$F" | true; exit ${PIPESTATUS[0]})",
                  kWriteFailed, "Broken pipe"},
        WriteCase{"ClosedPipe", R"("$READOUT" --skips 2-200 "$F" | true; exit ${PIPESTATUS[0]})",
                  kEndedBySigpipe, ""},
        // A closed output must not lend its number to a file opened later.
        WriteCase{"ClosedOutputAndAWordList",
                  R"(printf 'and\n' >"$F.words"; "$READOUT" --words "$F.words" "$F" >&-)",
                  kWriteFailed, "Bad file descriptor"}));

}  // namespace
}  // namespace companion::testing
