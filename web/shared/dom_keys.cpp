/*
 * Turns the name and modifiers of a browser key event into a character code and scan code, or into
 * nothing when the browser should keep the key. The tests run from exact names through the arrow
 * table and the function keys to single printable characters, and the first match wins; no state
 * is kept between calls.
 */
#include "web/shared/dom_keys.h"

#include <array>

namespace web {

namespace {

namespace scan = terminal::scan;

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kBackspace = 8;
constexpr int kFunctionKeys = 10;  // F1 to F10; F11 and F12 stay the browser's

struct NamedKey {
  std::string_view name;
  present::PcKey key;
};

// Code 0 marks a key without a character, so a program has to tell these apart by scan code.
constexpr std::array kNamedKeys{
    NamedKey{.name = "ArrowUp", .key = {.code = 0, .scan = scan::kUp}},
    NamedKey{.name = "ArrowDown", .key = {.code = 0, .scan = scan::kDown}},
    NamedKey{.name = "ArrowLeft", .key = {.code = 0, .scan = scan::kLeft}},
    NamedKey{.name = "ArrowRight", .key = {.code = 0, .scan = scan::kRight}},
};

// Takes F and one or two digits: "F10" gives 10 and scan kF1 + 9, "F12" exceeds the limit. A lone
// "F" is too short here and goes on to the printable characters.
std::optional<present::PcKey> functionKey(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int number = 0;
  for (const char digit : key.substr(1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  if (number < 1 || number > kFunctionKeys) return std::nullopt;
  return present::PcKey{.code = 0, .scan = static_cast<std::uint8_t>(scan::kF1 + number - 1)};
}

}  // namespace

std::optional<present::PcKey> pcKeyForDom(std::string_view key, DomModifiers modifiers) {
  if (modifiers.ctrl || modifiers.alt || modifiers.meta) return std::nullopt;
  if (key == "Enter") return present::keyForCharacter(kEnter);
  if (key == "Escape") return present::keyForCharacter(kEscape);
  if (key == "Backspace") return present::keyForCharacter(kBackspace);
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == key) return named.key;
  }
  if (auto function = functionKey(key)) return function;
  // A printable character of the US keyboard: one ASCII character from space to tilde.
  if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') {
    return present::keyForCharacter(static_cast<std::uint8_t>(key[0]));
  }
  return std::nullopt;
}

}  // namespace web
