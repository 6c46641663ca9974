// readout's word lists (--words FILE) through the file path they are read by: any bytes as a
// word file, one word a line, reduced to the alphabet.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "companion/options.h"
#include "companion/word_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/fuzz_word_list." + std::to_string(::getpid());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  companion::Options options;
  options.wordFiles.push_back(path);
  (void)companion::collectWords(options);
  std::remove(path.c_str());
  return 0;
}
