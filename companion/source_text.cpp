#include "companion/source_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "readout/core/alphabet.h"
#include "readout/core/diskfile_text.h"
#include "readout/core/field_reader.h"

namespace companion {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string describeErrno(int error) { return std::strerror(error); }

// Every byte of `file`, or the errno value of the failure.
int readAll(std::FILE* file, std::string& bytes) {
  char chunk[kReadChunk];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    bytes.append(chunk, got);
    if (got < sizeof chunk) return std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
  }
}

bool isAlphabetLetter(char c) {
  const char capital = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return readout::letterIndex(capital).has_value();
}

std::string withoutLineEnd(const std::string& bytes) {
  std::string_view body = bytes;
  if (body.ends_with("\r\n"))
    body.remove_suffix(2);
  else if (body.ends_with('\n'))
    body.remove_suffix(1);
  return std::string(body);
}

SourceResult readDiskfileField(const std::string& name, const std::string& bytes) {
  SourceResult result;
  result.text.name = name;
  result.text.diskfile = true;
  std::string copy = bytes;  // fmemopen wants a writable buffer of at least one byte
  if (copy.empty()) {
    result.error = name + ": empty file";
    return result;
  }
  const FilePtr file(fmemopen(copy.data(), copy.size(), "r"));
  if (!file) {
    result.error = name + ": " + describeErrno(errno);
    return result;
  }
  bool ended = false;
  const readout::FieldResult read =
      readout::readTextField(file.get(), ended, result.text.cipher, std::string::npos);
  if (read.status == readout::FieldStatus::EndOfFile) {
    result.error = name + ": empty file";
  } else if (read.status != readout::FieldStatus::Read) {
    result.error = name + ": " + describeErrno(read.error != 0 ? read.error : EIO);
  } else if (result.text.cipher.size() < readout::kShortestDiskfileText) {
    result.error = name + ": not a Diskfile: fewer than " +
                   std::to_string(readout::kShortestDiskfileText) + " characters";
  }
  readout::foldDiskfileText(result.text.cipher);
  return result;
}

}  // namespace

bool looksLikeDiskfile(const std::string& bytes) {
  const std::string body = withoutLineEnd(bytes);
  if (body.empty()) return false;
  for (const char c : body) {
    if (!isAlphabetLetter(c)) return false;
  }
  return true;
}

SourceResult sourceFromBytes(const std::string& name, const std::string& bytes, InputKind kind) {
  const bool diskfile =
      kind == InputKind::Diskfile || (kind == InputKind::Detect && looksLikeDiskfile(bytes));
  if (diskfile) return readDiskfileField(name, bytes);
  SourceResult result;
  result.text.name = name;
  result.text.cipher = readout::reduceToAlphabet(bytes);
  if (result.text.cipher.empty()) result.error = name + ": no letters to read";
  return result;
}

SourceResult readSource(const std::string& name, InputKind kind) {
  std::string bytes;
  int error = 0;
  if (name == "-") {
    error = readAll(stdin, bytes);
  } else {
    errno = 0;
    const FilePtr file(std::fopen(name.c_str(), "rb"));
    if (!file) {
      SourceResult failed;
      failed.error = name + ": " + describeErrno(errno);
      return failed;
    }
    error = readAll(file.get(), bytes);
  }
  if (error != 0) {
    SourceResult failed;
    failed.error = name + ": " + describeErrno(error);
    return failed;
  }
  return sourceFromBytes(name, bytes, kind);
}

}  // namespace companion
