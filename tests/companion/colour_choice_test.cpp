// When readout's marks are in colour: --color against a terminal, NO_COLOR and TERM=dumb.
#include <gtest/gtest.h>

#include <sstream>

#include "companion/run.h"
#include "tests/companion/companion_run.h"

namespace companion::testing {
namespace {

// Runs the companion in this process and looks for an escape sequence in what it prints. A row of
// the table gives the --color option, whether the output counts as a terminal and whether the
// environment refuses colour; the test passes the last two through Streams, so neither a real
// terminal nor a changed environment is needed.
struct ColourCase {
  const char* name;
  const char* option;  // nullptr: none given
  bool outIsTerminal;
  bool colourRefused;  // NO_COLOR set, or TERM=dumb
  bool coloured;
};

// An explicit always or never beats both flags, as the always row shows: a pipe and a refusal, yet
// coloured. With no option, colour needs a terminal and no refusal.
constexpr ColourCase kCases[] = {
    {.name = "OnATerminal",
     .option = nullptr, .outIsTerminal = true, .colourRefused = false, .coloured = true},
    {.name = "NotOnAPipe",
     .option = nullptr, .outIsTerminal = false, .colourRefused = false, .coloured = false},
    {.name = "NotWhenTheEnvironmentRefuses",
     .option = nullptr, .outIsTerminal = true, .colourRefused = true, .coloured = false},
    {.name = "AutoFollowsTheEnvironment",
     .option = "--color=auto", .outIsTerminal = true, .colourRefused = true, .coloured = false},
    {.name = "AlwaysWhateverTheOutput",
     .option = "--color=always", .outIsTerminal = false, .colourRefused = true, .coloured = true},
    {.name = "NeverEvenOnATerminal",
     .option = "--color=never", .outIsTerminal = true, .colourRefused = false, .coloured = false},
};

// ScratchFolder is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ColourChoice : public ScratchFolder, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourChoice, MarksAreInColourOnlyWhereAsked) {
  const ColourCase& c = GetParam();
  // T+4 is B, which stands out on a terminal.
  std::vector<std::string> args = {write("CIPHER", "TATATATATA")};
  // Goes before the file name. A null option adds no argument, which tests the default.
  if (c.option != nullptr) args.insert(args.begin(), c.option);
  std::ostringstream out;
  std::ostringstream err;
  const int code = runCompanion(
      args, Streams{.out = out,
                    .err = err,
                    .outIsTerminal = c.outIsTerminal,
                    .errIsTerminal = false,
                    .outError = {},
                    .colourRefused = c.colourRefused});
  // Stops here because a failed run with empty output would pass the uncoloured rows.
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_EQ(out.str().find("\x1b[") != std::string::npos, c.coloured) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourChoice, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ColourCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace companion::testing
