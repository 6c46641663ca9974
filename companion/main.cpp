// readout: the readout and word search of whole texts, from the command line.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <new>

#include "companion/descriptor_output.h"
#include "companion/run.h"

int main(int argc, char** argv) {
  companion::fillClosedStandardDescriptors();
  companion::DescriptorOutput output(STDOUT_FILENO);
  std::ostream out(&output);
  // The progress line is written from a thread of its own while results are being written:
  // standard error must not flush standard output on the way.
  std::cerr.tie(nullptr);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const char* noColour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  companion::Streams io{
      .out = out,
      .err = std::cerr,
      .outIsTerminal = ::isatty(STDOUT_FILENO) == 1,
      .errIsTerminal = ::isatty(STDERR_FILENO) == 1,
      .outError = [&output] { return output.error(); },
      .colourRefused = (noColour != nullptr && *noColour != '\0') ||
                       (term != nullptr && std::string_view(term) == "dumb")};
  try {
    return companion::runCompanion(args, io);
  } catch (const std::bad_alloc&) {
    std::cerr << "readout: out of memory\n";
    return companion::kExitBadInput;
  }
}
