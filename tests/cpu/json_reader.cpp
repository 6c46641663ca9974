/*
 * Turns a JSON text into a tree of JsonValue nodes by recursive descent, and answers lookups in
 * that tree. parseJson runs a short-lived Parser whose methods share one cursor, pos_, which only
 * moves forward. value() picks a branch from the first character that peek() shows it and calls
 * itself for nested items; each reader leaves pos_ just past what it consumed, where the next one
 * picks up. A failure throws from any depth, so a caller never gets a partial tree.
 */
#include "tests/cpu/json_reader.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace cpu_tests {

namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  JsonValue document() {
    JsonValue v = value();
    // Trailing white space must go first, or a final newline would count as text after the value.
    skipSpace();
    if (pos_ != text_.size()) fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void fail(const char* what) const {
    throw std::runtime_error("JSON: " + std::string(what) + " at " + std::to_string(pos_));
  }
  void skipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  char peek() {
    skipSpace();
    if (pos_ >= text_.size()) fail("unexpected end");
    return text_[pos_];
  }
  void expect(char c) {
    if (peek() != c) fail("unexpected character");
    ++pos_;
  }
  // substr stops at the end of the text, so a cut-off "tru" compares unequal instead of being read
  // past its end.
  void literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) fail("unknown literal");
    pos_ += word.size();
  }

  JsonValue value() {
    JsonValue v;
    const char c = peek();
    if (c == '{') {
      v.kind = JsonValue::Kind::kObject;
      ++pos_;
      if (peek() == '}') {
        ++pos_;
        return v;
      }
      for (;;) {
        std::string key = string();
        expect(':');
        // Duplicate keys are all kept, in file order; find() returns the first.
        v.members.emplace_back(std::move(key), value());
        if (peek() == ',') {
          ++pos_;
          continue;
        }
        expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.kind = JsonValue::Kind::kArray;
      ++pos_;
      if (peek() == ']') {
        ++pos_;
        return v;
      }
      for (;;) {
        // A comma must be followed by a value: in "[1,]" the bracket reaches number(), which takes
        // no character and fails.
        v.items.push_back(value());
        if (peek() == ',') {
          ++pos_;
          continue;
        }
        expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.kind = JsonValue::Kind::kString;
      v.text = string();
      return v;
    }
    if (c == 't' || c == 'f') {
      v.kind = JsonValue::Kind::kBool;
      v.boolean = c == 't';
      literal(v.boolean ? "true" : "false");
      return v;
    }
    if (c == 'n') {
      literal("null");
      return v;
    }
    v.kind = JsonValue::Kind::kNumber;
    v.number = number();
    return v;
  }

  double number() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '-' ||
                                   text_[pos_] == '+' || text_[pos_] == '.' || text_[pos_] == 'e' ||
                                   text_[pos_] == 'E'))
      ++pos_;
    if (pos_ == start) fail("a value expected");
    // strtod needs a terminated string, which a view does not promise. It also judges the loosely
    // gathered run: for "1-2" it stops after the 1, so end falls short and the text is refused.
    const std::string digits(text_.substr(start, pos_ - start));
    char* end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size()) fail("a malformed number");
    return v;
  }

  // Strings of this format hold no escapes but \" and \\; others are kept as they stand.
  std::string string() {
    expect('"');
    std::string s;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      // Stepping over the backslash adds the next character untested, so \" does not end the
      // string.
      if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
      s += text_[pos_++];
    }
    if (pos_ >= text_.size()) fail("an unterminated string");
    ++pos_;
    return s;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

// The pointer leads into this node's own members, so it lasts only while they are unchanged. A
// value that is no object has no members and gives nullptr.
const JsonValue* JsonValue::find(std::string_view key) const {
  for (const auto& [name, value] : members)
    if (name == key) return &value;
  return nullptr;
}

const JsonValue& JsonValue::at(std::string_view key) const {
  const JsonValue* v = find(key);
  if (!v) throw std::runtime_error("JSON: no member " + std::string(key));
  return *v;
}

std::uint32_t JsonValue::asUint() const {
  // The kind is tested because number stays 0 in other kinds and would pass for a count. A
  // fraction is cut: 2.9 gives 2.
  if (kind != Kind::kNumber || number < 0) throw std::runtime_error("JSON: not a count");
  return static_cast<std::uint32_t>(number);
}

JsonValue parseJson(std::string_view text) { return Parser(text).document(); }

}  // namespace cpu_tests
