#include "companion/source_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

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
        becomeText();
        break;
      }
      kept_ += c;
      previous_ = c;
    }
    for (; i < size; ++i) {
      const char letter = letters[static_cast<unsigned char>(bytes[i])];
      if (letter != kNotALetter) kept_ += letter;
    }
  }

  bool diskfile() const { return diskfile_; }
  std::size_t size() const { return kept_.size(); }
  std::string& kept() { return kept_; }

 private:
  void becomeText() {
    diskfile_ = false;
    kept_ = readout::reduceToAlphabet(kept_);
  }

  bool diskfile_;
  std::string kept_;
  std::size_t lineEnds_ = 0;
  char previous_ = 0;
};

std::string tooLarge(const std::string& name, const ReadLimits& limits) {
  return name + ": more than " + std::to_string(limits.bytes) + " bytes or " +
         std::to_string(limits.letters) + " letters, the largest input readout reads";
}

// The first field of `file` by the readout program's rule, made a Diskfile's ciphertext.
SourceResult readDiskfileField(const std::string& name, std::FILE* file, std::size_t limit) {
  SourceResult result;
  result.text.name = name;
  result.text.diskfile = true;
  bool ended = false;
  const readout::FieldResult read = readout::readTextField(file, ended, result.text.cipher, limit);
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

SourceResult readForcedDiskfile(const std::string& name, std::FILE* file,
                                const ReadLimits& limits) {
  LimitedCookie cookie{LimitedInput(file, limits.bytes)};
  const FilePtr limited(::fopencookie(&cookie, "r", {readLimited, nullptr, nullptr, nullptr}));
  if (!limited) return failed(name, name + ": " + describeErrno(errno));
  SourceResult result = readDiskfileField(name, limited.get(), limits.letters);
  if (cookie.tooLarge) result.error = tooLarge(name, limits);
  return result;
}

SourceResult readDetected(const std::string& name, std::FILE* file, InputKind kind,
                          const ReadLimits& limits) {
  LimitedInput input(file, limits.bytes);
  Sorter sorter(kind == InputKind::Detect);
  std::array<char, kReadChunk> chunk;
  for (std::size_t got; (got = input.read(chunk.data(), chunk.size())) > 0;) {
    sorter.add(chunk.data(), got);
    if (sorter.size() > limits.letters) return failed(name, tooLarge(name, limits));
  }
  if (input.error() == kTooLarge) return failed(name, tooLarge(name, limits));
  if (input.error() != 0) return failed(name, name + ": " + describeErrno(input.error()));
  if (sorter.diskfile() && !sorter.kept().empty()) {
    const FilePtr kept(::fmemopen(sorter.kept().data(), sorter.kept().size(), "r"));
    if (!kept) return failed(name, name + ": " + describeErrno(errno));
    return readDiskfileField(name, kept.get(), limits.letters);
  }
  SourceResult result;
  result.text.name = name;
  result.text.cipher = std::move(sorter.kept());
  if (result.text.cipher.empty()) result.error = name + ": no letters to read";
  return result;
}

SourceResult readFrom(const std::string& name, std::FILE* file, InputKind kind,
                      const ReadLimits& limits) {
  if (kind == InputKind::Diskfile) return readForcedDiskfile(name, file, limits);
  return readDetected(name, file, kind, limits);
}

}  // namespace

SourceResult sourceFromBytes(const std::string& name, const std::string& bytes, InputKind kind,
                             const ReadLimits& limits) {
  std::string copy = bytes + '\0';  // fmemopen wants a buffer of at least one byte
  const FilePtr file(::fmemopen(copy.data(), bytes.size(), "r"));
  if (!file) return failed(name, name + ": " + describeErrno(errno));
  return readFrom(name, file.get(), kind, limits);
}

SourceResult readSource(const std::string& name, InputKind kind, const ReadLimits& limits) {
  if (name == "-") return readFrom(name, stdin, kind, limits);
  errno = 0;
  const FilePtr file(std::fopen(name.c_str(), "rb"));
  if (!file) return failed(name, name + ": " + describeErrno(errno));
  return readFrom(name, file.get(), kind, limits);
}

}  // namespace companion
