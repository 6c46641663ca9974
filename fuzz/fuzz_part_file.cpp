// readout's part files, which --merge reads from other machines: the JSON reader and the part's
// checks over any text, as given and sealed with its own part digest (so that the checks made
// after the digest are reached too); a part read back must write as the same part.
#include <cstdint>
#include <optional>
#include <string>

#include "companion/part_file.h"
#include "companion/sha256.h"

namespace {

void readAndWriteBack(const std::string& text) {
  std::string why;
  const std::optional<companion::PartFile> part = companion::readPart(text, why);
  if (!part) return;
  const std::string written = companion::writePart(*part);
  const std::optional<companion::PartFile> again = companion::readPart(written, why);
  if (!again || companion::writePart(*again) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  readAndWriteBack(text);
  // The input as a part's body, before the digest a part file ends with.
  readAndWriteBack(text + ",\n\"part_digest\":\"" + companion::sha256Hex(text + "}\n") + "\"}\n");
  return 0;
}
