#include "companion/word_list.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unordered_set>

#include "readout/core/alphabet.h"

namespace companion {

namespace {

class Collector {
 public:
  explicit Collector(WordList& list) : list_(list) {}
  // False when the word has no letter of the alphabet.
  bool add(const std::string& given) {
    std::string word = readout::reduceToAlphabet(given);
    if (word.empty()) return false;
    if (seen_.insert(word).second) list_.words.push_back(std::move(word));
    return true;
  }

 private:
  WordList& list_;
  std::unordered_set<std::string> seen_;
};

}  // namespace

WordList collectWords(const Options& options) {
  WordList list;
  Collector collector(list);
  for (const std::string& word : options.findWords) {
    if (!collector.add(word)) {
      list.error = "--find: '" + word + "' has no letter of the alphabet";
      return list;
    }
  }
  for (const std::string& name : options.wordFiles) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      list.error = name + ": " + std::strerror(errno);
      list.fileError = true;
      return list;
    }
    // Lines without a letter of the alphabet (blank lines among them) are passed over.
    for (std::string line; std::getline(in, line);) collector.add(line);
    if (in.bad()) {
      list.error = name + ": read error";
      list.fileError = true;
      return list;
    }
  }
  if (list.words.empty() && options.searching()) list.error = "no words to find";
  return list;
}

}  // namespace companion
