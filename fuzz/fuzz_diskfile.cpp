// The readout program reading a file: the input is a file's contents, read through the read
// dialog (forwards or reversed) into the readout, or through the text-file converter, as the
// first byte chooses. The program runs in a folder of its own, with scripted keys, until they
// run out.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "readout/console/console.h"
#include "readout/console/display.h"
#include "readout/console/files.h"
#include "readout/console/key_source.h"
#include "readout/program.h"
#include "tests/support/scripted_keys.h"

namespace {

constexpr char kFileName[] = "FUZZ";

// Answers for the readout's questions and pauses once the text is shown.
constexpr char kReadoutKeys[] = "\r5\r \r \r \r \r \r \r X\r";

struct Route {
  readout::Point from;
  std::string keys;
};

const Route kRoutes[] = {
    {readout::Point::ReadDialog, std::string(kFileName) + "\r\r" + kReadoutKeys},
    {readout::Point::ReadDialog, std::string(kFileName) + "\rD\r" + kReadoutKeys},
    {readout::Point::Converter, std::string(kFileName) + "\r TARGET\r \r"},
};

void enterFolderOfOurOwn() {
  char folder[] = "/tmp/fuzz-diskfile-XXXXXX";
  if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFolderOfOurOwn();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Route& route = kRoutes[data[0] % std::size(kRoutes)];
  std::FILE* file = std::fopen(kFileName, "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);

  readout::ScriptedKeys keys;
  readout::NullDisplay display;
  readout::Console console(keys, display);
  console.setStepLength(std::chrono::nanoseconds{0});
  readout::FileServices files;
  readout::Program program(console, files);
  keys.type(route.keys);
  try {
    for (readout::Point point = route.from; point != readout::Point::End;) {
      point = readout::runPoint(program, point);
    }
  } catch (const readout::KeysExhausted&) {
  }
  files.closeAll();
  return 0;
}
