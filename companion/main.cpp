// readout: the readout and word search of whole texts, from the command line.
#include <unistd.h>

#include <iostream>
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
  companion::Streams io{out, std::cerr, ::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1,
                        [&output] { return output.error(); }};
  try {
    return companion::runCompanion(args, io);
  } catch (const std::bad_alloc&) {
    std::cerr << "readout: out of memory\n";
    return companion::kExitBadInput;
  }
}
