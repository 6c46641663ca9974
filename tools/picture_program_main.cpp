// PLATE1, PLATE2: a picture program built into the executable, run on the emulated PC.
//   PLATE1 [switches...]
#include <string>
#include <vector>

#include "cli/standard_options.h"
#include "tools/embedded_program.h"
#include "tools/out_of_memory.h"
#include "tools/session.h"

#ifndef PROGRAM_NAME
#error "PROGRAM_NAME names the picture program"
#endif

// Any other command line is DOS switches, stray text included, as the program itself reads them.
constexpr cli::ProgramText kText{
    .name = PROGRAM_NAME,
    .usage = "usage: " PROGRAM_NAME " [/CGA|/EGA|/VGA|/HER|/PAR|/OAK|/ATI|/TRI|/TNG|/VSA] [/Wnn] [/KEY]\n"
             "              [/FAD] [/DIS] [/VER] ['?']\n"
             "       " PROGRAM_NAME " --help | --version\n"
             "A self-displaying DOS picture program, run on an emulated IBM PC shown in a window or\n"
             "in the terminal; the switches are the program's own ('?' lists them). See " PROGRAM_NAME "(1).\n",
};

int main(int argc, char** argv) {
  if (const auto answered = cli::answerLoneHelpOrVersion(argc, argv, kText)) return *answered;
  return tools::endingOnOutOfMemory(PROGRAM_NAME, present::kCannotRun, [&] {
    std::vector<std::string> args(argv + 1, argv + argc);
    present::SessionOptions options;
    options.programName = PROGRAM_NAME;
    return present::runPictureProgram(tools::embeddedPictureProgram(), std::move(args), options);
  });
}
