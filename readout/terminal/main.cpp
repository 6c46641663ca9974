// VEXLOR: the readout program on the terminal it is started from.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "cli/standard_options.h"
#include "readout/console/console.h"
#include "readout/console/files.h"
#include "readout/console/key_source.h"
#include "readout/program.h"
#include "readout/terminal/screen_dump.h"
#include "readout/terminal/terminal_display.h"
#include "readout/terminal/terminal_keys.h"
#include "terminal/terminal.h"
#include "terminal/terminal_output.h"

namespace {

constexpr cli::ProgramText kText{
    .name = "VEXLOR",
    .usage = "usage: VEXLOR\n"
             "       VEXLOR --help | --version\n"
             "The readout program, in an 80 by 25 colour text screen: type a ciphertext or read a\n"
             "Diskfile, and it prints the plaintext and its skip readouts. Start it in a terminal of\n"
             "at least 80 by 25, in the folder that holds its Diskfiles. See VEXLOR(1).\n",
};

int runOnTerminal() {
  terminal::Terminal term(STDIN_FILENO, STDOUT_FILENO);
  terminal::FdOutput output(term.outFd());
  const terminal::DisplayOptions options =
      terminal::displayOptionsFor(std::getenv("COLORTERM"), std::getenv("TERM"));
  terminal::TerminalDisplay display(output, options, &term);
  terminal::TerminalKeys keys(term.inFd(), term.wakeFd(), [&] { display.handleRedrawRequest(); });
  readout::Console console(keys, display);
  readout::FileServices files;
  readout::Program program(console, files);

  int exitCode = 0;
  bool ended = true;
  try {
    exitCode = readout::runProgram(program);
  } catch (const readout::KeysExhausted&) {
    exitCode = 0;  // the terminal went away: nothing left to show or ask
    ended = false;
  }
  term.restore();
  if (ended) {
    // The program's last lines ("VEXLOR.EXE terminated.", or an error's message) stay in view
    // on the normal screen, as they did above the prompt.
    const std::string lines = terminal::screenDump(console.screen(), options.render.colours);
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    std::fflush(stdout);
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = cli::answerLoneHelpOrVersion(argc, argv, kText)) return *answered;
  if (argc > 1) return cli::usageError(kText, "takes no arguments");
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    std::fputs("VEXLOR is an interactive program: start it from a terminal, with its input and "
               "output connected to that terminal.\n",
               stderr);
    return 1;
  }
  try {
    return runOnTerminal();
  } catch (const std::exception& error) {
    // The terminal is already handed back: the Terminal's destructor ran on the way out.
    std::fprintf(stderr, "VEXLOR: %s\n", error.what());
    return 1;
  }
}
