// plate: runs a picture program file on the emulated PC, as DOS would start it.
//   plate FILE [switches...]
#include <cstdio>
#include <string>
#include <vector>

#include "tools/out_of_memory.h"
#include "tools/program_file_reader.h"
#include "tools/session.h"

int main(int argc, char** argv) {
  return tools::endingOnOutOfMemory("plate", present::kCannotRun, [&] {
    if (argc < 2) {
      std::fputs("usage: plate FILE [switches...]\n", stderr);
      return present::kCannotRun;
    }
    std::string error;
    const std::vector<std::uint8_t> file = tools::readProgramFile(argv[1], error);
    if (!error.empty()) {
      std::fprintf(stderr, "plate: %s\n", error.c_str());
      return present::kCannotRun;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    present::SessionOptions options;
    options.programName = "plate";
    options.fileName = argv[1];
    return present::runPictureProgram(file, std::move(args), options);
  });
}
