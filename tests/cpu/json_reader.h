#pragma once
// A small JSON reader for the single-step test files: objects, arrays, numbers, strings, true,
// false and null, read into a tree. Throws std::runtime_error on malformed text.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cpu_tests {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  double number = 0;
  bool boolean = false;
  std::string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  // The member named `key`, or nullptr.
  const JsonValue* find(std::string_view key) const;
  // The member named `key`; throws when there is none.
  const JsonValue& at(std::string_view key) const;
  std::uint32_t asUint() const;
};

JsonValue parseJson(std::string_view text);

}  // namespace cpu_tests
