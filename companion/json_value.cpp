/*
 * Reads JSON text by recursive descent into a tree of JsonValue and answers typed questions about
 * the result. One cursor, at_, moves forward over the text; parseValue looks at the next character
 * and hands over to the parser for that kind, and a failure at any level travels up until document
 * returns nothing. Numbers are checked while parsing but kept as text, which whole and figure
 * convert when asked.
 */
#include "companion/json_value.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "charset/utf8.h"

namespace companion {

namespace {

// A number's text as a double: strtod, as std::from_chars for doubles is missing from some
// standard libraries (the web page's among them). The program keeps the "C" locale, whose
// decimal point is JSON's.
std::optional<double> figureOf(const std::string& text) {
  if (text.empty() || text[0] == '+') return std::nullopt;  // strtod takes a sign JSON does not
  char* stop = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &stop);
  // 1e999 overflows to ERANGE, and 1-2 stops strtod after the 1; both are refused.
  if (errno == ERANGE || stop != text.c_str() + text.size()) return std::nullopt;
  return value;
}

constexpr std::size_t kDeepest = 32;  // nesting beyond this is no file of ours
constexpr std::uint32_t kEscapedByteFirst = 0xDC80;
constexpr std::uint32_t kEscapedByteLast = 0xDCFF;
constexpr std::uint32_t kHighSurrogateFirst = 0xD800;
constexpr std::uint32_t kLowSurrogateFirst = 0xDC00;
constexpr std::uint32_t kLowSurrogateLast = 0xDFFF;
constexpr std::uint32_t kSurrogateBase = 0x10000;
constexpr int kSurrogateBits = 10;
constexpr std::size_t kHexLength = 4;

}  // namespace

// Holds only a view, so the text must outlive the parser. After a false, at_ and the value may be
// half done and must be thrown away, as document does.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> document() {
    JsonValue value;
    if (!parseValue(value, 0)) return std::nullopt;
    skipBlanks();
    // Only blanks may follow the value: {} {} is refused.
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' ||
                                  text_[at_] == '\t'))
      ++at_;
  }
  // A miss consumes nothing but blanks, so callers can try ',' and then the closing bracket at the
  // same place.
  bool take(char c) {
    skipBlanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool takeWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool parseValue(JsonValue& value, std::size_t depth) {
    // The outermost value has depth 0 and each container adds one, so depth 32 is still read and
    // 33 refused. This bounds the recursion, and with it the stack, on deeply nested input.
    if (depth > kDeepest) return false;
    skipBlanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return parseObject(value, depth);
    if (c == '[') return parseArray(value, depth);
    if (c == '"') {
      value.kind_ = JsonValue::Kind::String;
      return parseString(value.text_);
    }
    if (takeWord("true") || takeWord("false")) {
      value.kind_ = JsonValue::Kind::Boolean;
      value.boolean_ = c == 't';
      return true;
    }
    // The value passed in is freshly made, so its kind is already Null.
    if (takeWord("null")) return true;
    return parseNumber(value);
  }

  bool parseObject(JsonValue& value, std::size_t depth) {
    value.kind_ = JsonValue::Kind::Object;
    ++at_;
    if (take('}')) return true;
    do {
      std::string key;
      skipBlanks();
      if (at_ >= text_.size() || text_[at_] != '"' || !parseString(key) || !take(':')) return false;
      JsonValue member;
      if (!parseValue(member, depth + 1)) return false;
      // emplace does not replace, so a repeated key as in {"a":1,"a":2} fails the whole document
      // instead of one value silently winning.
      if (!value.members_.emplace(std::move(key), std::move(member)).second) return false;
    } while (take(','));
    return take('}');
  }

  bool parseArray(JsonValue& value, std::size_t depth) {
    value.kind_ = JsonValue::Kind::Array;
    ++at_;
    if (take(']')) return true;
    do {
      value.items_.emplace_back();
      if (!parseValue(value.items_.back(), depth + 1)) return false;
    } while (take(','));
    // After a comma the loop must read another item, so [1,] fails in parseValue before this line.
    return take(']');
  }

  bool parseNumber(JsonValue& value) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    // Gathers number characters in whatever order they come; figureOf then decides whether the run
    // is a number.
    while (at_ < text_.size() && std::string_view("0123456789.eE+-").find(text_[at_]) !=
                                     std::string_view::npos)
      ++at_;
    if (at_ == start) return false;
    value.kind_ = JsonValue::Kind::Number;
    value.text_ = std::string(text_.substr(start, at_ - start));
    return figureOf(value.text_).has_value();
  }

  bool hex4(std::uint32_t& code) {
    if (at_ + kHexLength > text_.size()) return false;
    const char* first = text_.data() + at_;
    const auto [stop, error] = std::from_chars(first, first + kHexLength, code, 16);
    at_ += kHexLength;
    // All four digits must be used: from 12g4 from_chars reads 12 without an error, but stops
    // early.
    return error == std::errc() && stop == first + kHexLength;
  }

  bool parseEscape(std::string& out) {
    if (at_ >= text_.size()) return false;
    const char c = text_[at_++];
    constexpr std::string_view kNamed = "\"\\/bfnrt";
    constexpr std::string_view kMeant = "\"\\/\b\f\n\r\t";
    // The two strings run in parallel: n is at place 5 of kNamed, and the line feed at place 5 of
    // kMeant.
    if (const std::size_t k = kNamed.find(c); k != std::string_view::npos) {
      out += kMeant[k];
      return true;
    }
    std::uint32_t code = 0;
    if (c != 'u' || !hex4(code)) return false;
    if (code >= kEscapedByteFirst && code <= kEscapedByteLast) {
      out += static_cast<char>(code - kLowSurrogateFirst);  // a byte that was not UTF-8
      return true;
    }
    if (code >= kHighSurrogateFirst && code < kLowSurrogateFirst) {
      std::uint32_t low = 0;
      if (!takeWord("\\u") || !hex4(low) || low < kLowSurrogateFirst || low > kLowSurrogateLast)
        return false;
      code = kSurrogateBase + ((code - kHighSurrogateFirst) << kSurrogateBits) +
             (low - kLowSurrogateFirst);
    } else if (code >= kLowSurrogateFirst && code <= kLowSurrogateLast) {
      return false;
    }
    charset::appendUtf8(out, code);
    return true;
  }

  bool parseString(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < ' ') return false;
      if (c != '\\') {
        out += c;
      } else if (!parseEscape(out)) {
        return false;
      }
    }
    return false;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<bool> JsonValue::boolean() const {
  if (kind_ != Kind::Boolean) return std::nullopt;
  return boolean_;
}

std::optional<std::uint64_t> JsonValue::whole() const {
  if (kind_ != Kind::Number) return std::nullopt;
  std::uint64_t value = 0;
  const char* end = text_.data() + text_.size();
  const auto [stop, error] = std::from_chars(text_.data(), end, value);
  // The whole text must be digits that fit 64 bits, so -1, 1.5 and 1e3 give nothing here, though
  // figure reads them.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> JsonValue::figure() const {
  if (kind_ != Kind::Number) return std::nullopt;
  return figureOf(text_);
}

const std::string* JsonValue::string() const { return kind_ == Kind::String ? &text_ : nullptr; }

const std::vector<JsonValue>* JsonValue::array() const {
  return kind_ == Kind::Array ? &items_ : nullptr;
}

// The pointer leads into this object's own map, so it must not be used after the object is gone.
const JsonValue* JsonValue::member(const std::string& key) const {
  if (kind_ != Kind::Object) return nullptr;
  const auto found = members_.find(key);
  return found == members_.end() ? nullptr : &found->second;
}

std::optional<JsonValue> JsonValue::parse(std::string_view text) {
  return JsonParser(text).document();
}

}  // namespace companion
