#include "companion/source_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <sys/stat.h>

#include "readout/core/alphabet.h"
#include "readout/core/diskfile_text.h"
#include "readout/core/field_reader.h"

namespace companion {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;
constexpr char kNotALetter = 0;
constexpr char kReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr int kTooLarge = EFBIG;  // the limits' own error, told apart from the system's by a flag

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != stdin) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string describeErrno(int error) { return std::strerror(error); }

SourceResult failed(const std::string& name, std::string message) {
  SourceResult result;
  result.text.name = name;
  result.error = std::move(message);
  return result;
}

// For each byte: the capital a text keeps for it (the converter's rule), or kNotALetter.
const std::array<char, 256>& textLetters() {
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (std::size_t b = 0; b < t.size(); ++b) {
      const std::string kept = readout::reduceToAlphabet(std::string(1, static_cast<char>(b)));
      t[b] = kept.empty() ? kNotALetter : kept[0];
    }
    return t;
  }();
  return table;
}

bool isAlphabetLetter(char c) {
  const char capital = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return readout::letterIndex(capital).has_value();
}

// The bytes of a FILE, stopping with an error past the byte limit.
class LimitedInput {
 public:
  LimitedInput(std::FILE* file, std::uint64_t limit) : file_(file), limit_(limit) {}

  // The next chunk; empty at the end or on an error (`error()` tells which).
  std::size_t read(char* into, std::size_t size) {
    const std::size_t got = std::fread(into, 1, size, file_);
    if (got < size && std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
    read_ += got;
    if (read_ > limit_) {
      error_ = kTooLarge;
      return 0;
    }
    return got;
  }
  int error() const { return error_; }

 private:
  std::FILE* file_;
  std::uint64_t limit_;
  std::uint64_t read_ = 0;
  int error_ = 0;
};

// Letters kept in blocks, so a long text grows without copies of itself, and joined once at
// the end, each block let go as it is joined: the peak is the text and one block.
class BlockText {
 public:
  void add(char c) {
    if (blocks_.empty() || blocks_.back().size() == kBlock) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlock);
    }
    blocks_.back() += c;
    ++size_;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Every letter so far reduced by the converter's rule (a rule of single characters).
  void reduce() {
    size_ = 0;
    for (std::string& block : blocks_) {
      block.assign(readout::reduceToAlphabet(block));
      size_ += block.size();
    }
  }
  std::string take() {
    std::string whole;
    whole.reserve(size_);
    for (std::string& block : blocks_) {
      whole += block;
      std::string().swap(block);
    }
    blocks_.clear();
    size_ = 0;
    return whole;
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::vector<std::string> blocks_;
  std::size_t size_ = 0;
};

// The file as a stream of chunks, sorted as they come: while every byte is a letter of the
// alphabet and at most one line end has passed, the bytes are kept as they are (the file may be
// a Diskfile); from the first byte that rules that out, only the letters a text keeps.
class Sorter {
 public:
  explicit Sorter(bool mayBeDiskfile) : diskfile_(mayBeDiskfile) {}

  void add(const char* bytes, std::size_t size) {
    const std::array<char, 256>& letters = textLetters();
    std::size_t i = 0;
    for (; diskfile_ && i < size; ++i) {
      const char c = bytes[i];
      if (c == kReturn || (c == kLineFeed && previous_ != kReturn)) ++lineEnds_;
      if ((c != kReturn && c != kLineFeed && !isAlphabetLetter(c)) || lineEnds_ > 1) {
        diskfile_ = false;
        kept_.reduce();
        break;
      }
      kept_.add(c);
      previous_ = c;
    }
    for (; i < size; ++i) {
      const char letter = letters[static_cast<unsigned char>(bytes[i])];
      if (letter != kNotALetter) kept_.add(letter);
    }
  }

  bool diskfile() const { return diskfile_; }
  std::size_t size() const { return kept_.size(); }
  bool empty() const { return kept_.empty(); }
  std::string take() { return kept_.take(); }

 private:
  bool diskfile_;
  BlockText kept_;
  std::size_t lineEnds_ = 0;
  char previous_ = 0;
};

// The place in a regular file that reading starts from; -1 for any other file (a file that
// cannot be read again).
off_t placeInRegularFile(std::FILE* file) {
  struct stat status {};
  const int descriptor = ::fileno(file);
  if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return ::ftello(file);
}

std::string tooLarge(const std::string& name, const ReadLimits& limits) {
  return name + ": more than " + std::to_string(limits.bytes) + " bytes or " +
         std::to_string(limits.letters) + " letters, the largest input readout reads";
}

// The first field of `file` by the readout program's rule, made a Diskfile's ciphertext; room is
// made for `expected` letters at once.
SourceResult readDiskfileField(const std::string& name, std::FILE* file, std::size_t limit,
                               std::size_t expected) {
  SourceResult result;
  result.text.name = name;
  result.text.diskfile = true;
  bool ended = false;
  const readout::FieldResult read =
      readout::readTextField(file, ended, result.text.cipher, limit, expected);
  if (read.status == readout::FieldStatus::EndOfFile) {
    result.error = name + ": empty file";
  } else if (read.status == readout::FieldStatus::TooLong) {
    result.error = name + ": its first field is longer than " + std::to_string(limit) +
                   " characters, the largest text readout reads";
  } else if (read.status != readout::FieldStatus::Read) {
    result.error = name + ": " + describeErrno(read.error != 0 ? read.error : EIO);
  } else if (result.text.cipher.size() < readout::kShortestDiskfileText) {
    result.error = name + ": not a Diskfile: fewer than " +
                   std::to_string(readout::kShortestDiskfileText) +
                   " characters (give --input text to read it as a text)";
  }
  readout::foldDiskfileText(result.text.cipher);
  return result;
}

// A FILE whose reads stop with kTooLarge past a number of bytes, for the field reader, which
// reads byte by byte and would otherwise pass NUL bytes over for ever.
struct LimitedCookie {
  LimitedInput input;
  bool tooLarge = false;
};

// NUL bytes are left out here already: the field reader passes them over one by one, which
// makes a file of nothing else (a device of zeros) slow to refuse.
ssize_t readLimited(void* cookie, char* into, std::size_t size) {
  auto& c = *static_cast<LimitedCookie*>(cookie);
  for (;;) {
    const std::size_t got = c.input.read(into, size);
    if (c.input.error() != 0) {
      c.tooLarge = c.input.error() == kTooLarge;
      errno = c.input.error();
      return -1;
    }
    char* const end = std::remove(into, into + got, '\0');
    if (got == 0 || end != into) return end - into;
  }
}

// `expected`: the letters the field is known to hold about (0: not known).
SourceResult readForcedDiskfile(const std::string& name, std::FILE* file, const ReadLimits& limits,
                                std::size_t expected = 0) {
  LimitedCookie cookie{LimitedInput(file, limits.bytes)};
  const FilePtr limited(::fopencookie(&cookie, "r", {readLimited, nullptr, nullptr, nullptr}));
  if (!limited) return failed(name, name + ": " + describeErrno(errno));
  SourceResult result = readDiskfileField(name, limited.get(), limits.letters, expected);
  if (cookie.tooLarge) result.error = tooLarge(name, limits);
  return result;
}

SourceResult readDetected(const std::string& name, std::FILE* file, InputKind kind,
                          const ReadLimits& limits) {
  const off_t start = placeInRegularFile(file);
  LimitedInput input(file, limits.bytes);
  Sorter sorter(kind == InputKind::Detect);
  std::array<char, kReadChunk> chunk;
  for (std::size_t got; (got = input.read(chunk.data(), chunk.size())) > 0;) {
    sorter.add(chunk.data(), got);
    if (sorter.size() > limits.letters) return failed(name, tooLarge(name, limits));
  }
  if (input.error() == kTooLarge) return failed(name, tooLarge(name, limits));
  if (input.error() != 0) return failed(name, name + ": " + describeErrno(input.error()));
  if (sorter.diskfile() && !sorter.empty()) {
    // A Diskfile is read again from the start of a regular file, its bytes kept let go first, so
    // the letters are held once; from any other file, from the bytes kept.
    if (start >= 0) {
      const std::size_t expected = sorter.size();
      sorter = Sorter(false);
      errno = 0;
      if (::fseeko(file, start, SEEK_SET) != 0)
        return failed(name, name + ": " + describeErrno(errno != 0 ? errno : EIO));
      return readForcedDiskfile(name, file, limits, expected);
    }
    std::string kept = sorter.take();
    const FilePtr memory(::fmemopen(kept.data(), kept.size(), "r"));
    if (!memory) return failed(name, name + ": " + describeErrno(errno));
    return readDiskfileField(name, memory.get(), limits.letters, kept.size());
  }
  SourceResult result;
  result.text.name = name;
  result.text.cipher = sorter.take();
  if (result.text.cipher.empty()) result.error = name + ": no letters to read";
  return result;
}

SourceResult readFrom(const std::string& name, std::FILE* file, InputKind kind,
                      const ReadLimits& limits) {
  if (kind == InputKind::Diskfile) return readForcedDiskfile(name, file, limits);
  return readDetected(name, file, kind, limits);
}

}  // namespace

SourceResult readSource(const std::string& name, InputKind kind, const ReadLimits& limits) {
  if (name == "-") return readFrom(name, stdin, kind, limits);
  errno = 0;
  const FilePtr file(std::fopen(name.c_str(), "rb"));
  if (!file) return failed(name, name + ": " + describeErrno(errno));
  return readFrom(name, file.get(), kind, limits);
}

}  // namespace companion
