#pragma once
// A small JSON reader for the files `readout` writes itself (its part files): objects, arrays,
// strings, numbers and true/false, each number kept as its text so whole numbers and figures
// come back exactly. Strings are turned back into the bytes `jsonString` wrote, \udc80 to \udcff
// into single bytes.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace companion {

class JsonValue {
 public:
  enum class Kind { Null, Boolean, Number, String, Array, Object };

  Kind kind() const { return kind_; }
  // Nothing when the value is of another kind (or, for numbers, out of range).
  std::optional<bool> boolean() const;
  std::optional<std::uint64_t> whole() const;
  std::optional<double> figure() const;
  const std::string* string() const;
  const std::vector<JsonValue>* array() const;
  // A member of an object; nullptr when absent or not an object.
  const JsonValue* member(const std::string& key) const;

  // The whole of `text` as one value; nothing for anything that is not JSON.
  static std::optional<JsonValue> parse(std::string_view text);

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  bool boolean_ = false;
  std::string text_;  // a string's bytes, or a number's text
  std::vector<JsonValue> items_;
  std::map<std::string, JsonValue> members_;
};

}  // namespace companion
