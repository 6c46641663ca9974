/*
 * Pulls one field from an open stream in two layers: FieldBytes turns raw bytes into characters or
 * an end mark, and FieldText decides which of them are stored. readTextField picks the quoted or
 * unquoted loop from the first character that is not a blank, then consumes the separator so the
 * next call starts at the next field. The caller keeps `ended` between calls, because each call
 * makes a new FieldBytes.
 */
#include "readout/core/field_reader.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace readout {
namespace {

constexpr int kEnd = -1;
constexpr int kEndOfFileByte = 0x1A;
constexpr int kBlank = ' ';
constexpr int kTab = '\t';
constexpr int kLineFeed = '\n';
constexpr int kReturn = '\r';
constexpr int kQuote = '"';
constexpr int kComma = ',';

// The bytes of the file as the rule sees them.
class FieldBytes {
 public:
  FieldBytes(std::FILE* file, bool& ended) : file_(file), ended_(ended) {}

  int get() {
    if (ended_) return kEnd;
    int c = 0;
    do {
      c = std::getc(file_);
    } while (c == 0);
    if (c == EOF) {
      // EIO stands in when errno is 0, since an error of 0 means that no read failed.
      if (std::ferror(file_) && error_ == 0) error_ = errno != 0 ? errno : EIO;
      return kEnd;
    }
    if (c == kEndOfFileByte) {
      ended_ = true;
      return kEnd;
    }
    return c;
  }

  // An end mark is not pushed back: after 1Ah, `ended_` makes the next get() report the end again.
  int peek() {
    const int c = get();
    if (c != kEnd) std::ungetc(c, file_);
    return c;
  }

  int error() const { return error_; }

 private:
  std::FILE* file_;
  bool& ended_;
  int error_ = 0;
};

// The field as it grows: leading blanks, tabs and line feeds left out, trailing blanks held back
// so an unquoted field can drop them, nothing stored past the limit.
class FieldText {
 public:
  FieldText(bool keepTrailingBlanks, std::size_t maxLength, std::size_t expectedLength)
      : keepTrailing_(keepTrailingBlanks), maxLength_(maxLength) {
    text_.reserve(std::min(expectedLength, maxLength));
  }

  void add(int c) {
    if (!started_) {
      if (c == kBlank || c == kTab || c == kLineFeed) return;
      started_ = true;
    }
    // Blanks are only counted until another character shows that they lie inside the field, so "A
    // B  " is stored as "A B".
    if (c == kBlank && !keepTrailing_) {
      ++heldBlanks_;
      return;
    }
    if (heldBlanks_ > 0) {
      append(heldBlanks_, ' ');
      heldBlanks_ = 0;
    }
    append(1, static_cast<char>(c));
  }

  bool tooLong() const { return tooLong_; }
  std::string take() { return std::move(text_); }

 private:
  void append(std::size_t count, char c) {
    if (tooLong_) return;
    // The text never exceeds the limit, so the subtraction cannot wrap. With a limit of 5 and 3
    // characters stored, 3 held blanks are too many. The rest of the field is still read, but
    // dropped.
    if (count > maxLength_ - text_.size()) {
      tooLong_ = true;
      text_.clear();
      return;
    }
    text_.append(count, c);
  }

  bool keepTrailing_;
  std::size_t maxLength_;
  bool started_ = false;
  bool tooLong_ = false;
  std::size_t heldBlanks_ = 0;
  std::string text_;
};

void readQuoted(FieldBytes& in, FieldText& text) {
  for (int c = in.get(); c != kEnd && c != kQuote; c = in.get()) text.add(c);
}

void readUnquoted(FieldBytes& in, FieldText& text) {
  for (int c = in.get(); c != kEnd; c = in.get()) {
    if (c == kComma) return;
    if (c == kReturn) {
      if (in.peek() == kLineFeed) in.get();
      return;
    }
    // A line feed does not end the field. It is dropped together with a return right behind it,
    // which would otherwise end the field.
    if (c == kLineFeed) {
      if (in.peek() == kReturn) in.get();
      continue;
    }
    text.add(c);
  }
}

// After a quoted field: blanks, then the comma or line end that separates it from the next.
void skipToNextField(FieldBytes& in) {
  while (in.peek() == kBlank) in.get();
  // Any character other than a comma or return stays unread and begins the next field.
  const int c = in.peek();
  if (c == kComma) {
    in.get();
  } else if (c == kReturn) {
    in.get();
    if (in.peek() == kLineFeed) in.get();
  }
}

}  // namespace

FieldResult readTextField(std::FILE* file, bool& ended, std::string& field, std::size_t maxLength,
                          std::size_t expectedLength) {
  FieldBytes in(file, ended);
  while (in.peek() == kBlank) in.get();
  const int first = in.peek();
  if (first == kEnd) {
    if (in.error() != 0) return {FieldStatus::Failed, in.error()};
    return {FieldStatus::EndOfFile, 0};
  }
  const bool quoted = first == kQuote;
  FieldText text(quoted, maxLength, expectedLength);
  if (quoted) {
    in.get();
    readQuoted(in, text);
    skipToNextField(in);
  } else {
    // A comma or return met at once gives an empty field with status Read, not EndOfFile.
    readUnquoted(in, text);
    while (in.peek() == kBlank) in.get();
  }
  // A failed read ends the loops just as the end of the file does, so this test must come before
  // `field` is stored.
  if (in.error() != 0) return {FieldStatus::Failed, in.error()};
  if (text.tooLong()) return {FieldStatus::TooLong, 0};
  field = text.take();
  return {FieldStatus::Read, 0};
}

}  // namespace readout
