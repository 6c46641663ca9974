/*
 * Prints the two messages through the console and takes one whole key, leaving no scan code for
 * the caller's next read.
 */
#include "readout/console/command_not_found.h"

#include <string>

#include "readout/console/child_command.h"
#include "readout/console/errors.h"

namespace readout {

int reportCommandNotFound(Console& console) {
  console.printLine(kBadCommand);
  console.printText(kAwaitKey);
  if (console.waitKey() == std::string(1, '\0')) console.waitKey();  // and its scan code
  return kNoError;
}

}  // namespace readout
