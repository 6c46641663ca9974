// The terminal key decoder over bytes as a terminal sends them: every key it makes is one a PC
// key can be (a character code, or 0 and a scan code), and a timeout leaves nothing pending.
#include <cstdint>
#include <cstdlib>

#include "terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  terminal::KeyDecoder decoder;
  for (std::size_t i = 0; i < size; ++i) {
    decoder.feed(data[i]);
    // Now and then the rest of a sequence is late: the timeout the terminal reader would take.
    if (data[i] == 0xFF && decoder.pending()) decoder.timeOut();
  }
  decoder.timeOut();
  if (decoder.pending()) std::abort();
  while (decoder.hasKey()) {
    const std::string key = decoder.takeKey();
    if (key.empty() || key.size() > 2 || (key.size() == 2 && key[0] != '\0')) std::abort();
  }
  return 0;
}
