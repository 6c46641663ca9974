#include "companion/word_list.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "readout/core/alphabet.h"

namespace companion {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;
// A line of a word list longer than this is no word: the list is refused rather than held.
constexpr std::size_t kLongestLine = 4096;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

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

// Every line of the word file `name`, one word a line; the reason it cannot be read, if so.
// Lines without a letter of the alphabet (blank lines among them) are passed over.
std::string readWordFile(const std::string& name, Collector& collector) {
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
  if (!file) return std::strerror(errno);
  std::array<char, kReadChunk> chunk;
  std::string line;
  std::size_t lineNumber = 1;
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
    if (got < chunk.size() && std::ferror(file.get())) return std::strerror(errno ? errno : EIO);
    for (std::size_t i = 0; i < got; ++i) {
      if (chunk[i] == '\n') {
        collector.add(line);
        line.clear();
        ++lineNumber;
      } else if (line.size() == kLongestLine) {
        return "line " + std::to_string(lineNumber) + " is longer than " +
               std::to_string(kLongestLine) + " bytes";
      } else {
        line += chunk[i];
      }
    }
    if (got < chunk.size()) break;
  }
  collector.add(line);
  return {};
}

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
    if (const std::string reason = readWordFile(name, collector); !reason.empty()) {
      list.error = "--words " + name + ": " + reason;
      list.fileError = true;
      return list;
    }
  }
  if (list.words.empty() && options.searching()) list.error = "no words to find";
  return list;
}

}  // namespace companion
