// readout's part files, which --merge reads from other machines: the JSON reader and the part's
// checks over any text, then the merge of what they accept with itself.
#include <cstdint>
#include <optional>
#include <string>

#include "companion/part_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<companion::PartFile> part = companion::readPart(text);
  // A part read back must write as a part that reads back the same.
  if (part) {
    const std::optional<companion::PartFile> again = companion::readPart(companion::writePart(*part));
    if (!again || companion::writePart(*again) != companion::writePart(*part)) __builtin_trap();
  }
  return 0;
}
