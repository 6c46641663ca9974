/*
 * Turns the browser's key names into the strings the program reads, and queues them between page
 * and program. push() and stop() change the state first and then wake the idling program, which
 * tests the queue and the stop flag again. Once stopped, taking or awaiting a key throws
 * readout::KeysExhausted, even with keys still queued.
 */
#include "web/vexlor/keys.h"

#include <array>
#include <cstdint>

#include "charset/utf8.h"
#include "terminal/cp437.h"
#include "terminal/pc_keyboard.h"

namespace web {

namespace {

namespace scan = terminal::scan;

struct NamedKey {
  std::string_view name;
  std::uint8_t scan;
};

constexpr std::array kCursorBlock{
    NamedKey{.name = "Home", .scan = scan::kHome},
    NamedKey{.name = "End", .scan = scan::kEnd},
    NamedKey{.name = "PageUp", .scan = scan::kPageUp},
    NamedKey{.name = "PageDown", .scan = scan::kPageDown},
    NamedKey{.name = "Insert", .scan = scan::kInsert},
    NamedKey{.name = "Delete", .scan = scan::kDelete},
    NamedKey{.name = "F12", .scan = scan::kF12},  // F11 stays the page's: full screen
};

// Built from a list of two chars, since a C string would end at the leading zero.
std::string withoutCode(std::uint8_t scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// The one Unicode character of `key` in UTF-8, if it is one.
std::optional<char32_t> singleCharacter(std::string_view key) {
  const std::optional<charset::Utf8Character> first = charset::decodeUtf8(key);
  // A key name such as "Home" decodes to H with length 1, not 4, so it is no character.
  if (!first || first->length != key.size()) return std::nullopt;
  return first->codePoint;
}

}  // namespace

std::optional<std::string> vexlorKeyForDom(std::string_view key, DomModifiers modifiers) {
  if (const auto pcKey = pcKeyForDom(key, modifiers)) {
    if (pcKey->code == 0) return withoutCode(pcKey->scan);
    return std::string(1, static_cast<char>(pcKey->code));
  }
  // Only pcKeyForDom() can take a key held with Ctrl, Alt or Meta; past it the combination is left
  // to the browser.
  if (modifiers.ctrl || modifiers.alt || modifiers.meta) return std::nullopt;
  for (const NamedKey& named : kCursorBlock) {
    if (named.name == key) return withoutCode(named.scan);
  }
  if (const auto character = singleCharacter(key)) {
    if (const auto code = terminal::codeForCharacter(*character); code && *code >= 0x80)
      return std::string(1, static_cast<char>(*code));
  }
  return std::nullopt;
}

void VexlorKeys::push(std::string key) {
  keys_.push_back(std::move(key));
  IdleOnPage::wake();
}

void VexlorKeys::stop() {
  stopped_ = true;
  IdleOnPage::wake();
}

void VexlorKeys::checkStopped() const {
  if (stopped_) throw readout::KeysExhausted{};
}

std::string VexlorKeys::pollKey() {
  checkStopped();
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// awaitKey() returns only with a key queued, so pollKey() finds one to take.
std::string VexlorKeys::waitKey() {
  awaitKey();
  return pollKey();
}

void VexlorKeys::awaitKey() {
  while (keys_.empty() && !stopped_) idle_.idleUntil(IdleOnPage::WallClock::time_point::max());
  checkStopped();
}

}  // namespace web
