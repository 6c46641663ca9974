// plate: runs a picture program file on the emulated PC, as DOS would start it.
//   plate FILE [switches...]
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/standard_options.h"
#include "tools/out_of_memory.h"
#include "tools/program_file_reader.h"
#include "tools/session.h"

namespace {

constexpr cli::ProgramText kText{
    .name = "plate",
    .usage = "usage: plate [--] FILE [switches...]\n"
             "       plate --help | --version\n"
             "Runs a DOS program file (a picture program, or another small MZ or .COM program) on the\n"
             "emulated IBM PC, as DOS would start it with the switches, shown in a window or in the\n"
             "terminal. A FILE whose name begins with - follows --. See plate(1).\n",
};

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = cli::answerLoneHelpOrVersion(argc, argv, kText)) return *answered;
  return tools::endingOnOutOfMemory("plate", present::kCannotRun, [&] {
    int first = 1;
    if (argc > 1 && std::string_view(argv[1]) == "--") {
      first = 2;
    } else if (argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0') {
      return cli::usageError(kText, "unknown option " + std::string(argv[1]));
    }
    if (argc <= first) return cli::usageError(kText, "a program file is needed");
    std::string error;
    const std::vector<std::uint8_t> file = tools::readProgramFile(argv[first], error);
    if (!error.empty()) {
      std::fprintf(stderr, "plate: %s\n", error.c_str());
      return present::kCannotRun;
    }
    std::vector<std::string> args(argv + first + 1, argv + argc);
    present::SessionOptions options;
    options.programName = "plate";
    options.fileName = argv[1];
    return present::runPictureProgram(file, std::move(args), options);
  });
}
