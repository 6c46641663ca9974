// PLATE1, PLATE2: a picture program built into the executable, run on the emulated PC.
//   PLATE1 [switches...]
#include <string>
#include <vector>

#include "tools/embedded_program.h"
#include "tools/out_of_memory.h"
#include "tools/session.h"

#ifndef PROGRAM_NAME
#error "PROGRAM_NAME names the picture program"
#endif

int main(int argc, char** argv) {
  return tools::endingOnOutOfMemory(PROGRAM_NAME, present::kCannotRun, [&] {
    std::vector<std::string> args(argv + 1, argv + argc);
    present::SessionOptions options;
    options.programName = PROGRAM_NAME;
    return present::runPictureProgram(tools::embeddedPictureProgram(), std::move(args), options);
  });
}
