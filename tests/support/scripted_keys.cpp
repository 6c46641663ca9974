/*
 * Plays back a queue in which a key is one or two characters and an empty string is a poll that
 * finds nothing. Tests fill the queue first; the polling and waiting calls then consume it from
 * the front until KeysExhausted ends the session.
 */
#include "tests/support/scripted_keys.h"

namespace readout {

void ScriptedKeys::type(std::string_view chars) {
  for (char c : chars) script_.emplace_back(1, c);
  keys_ += chars.size();
}

void ScriptedKeys::press(std::uint8_t scan) {
  script_.push_back(std::string{'\0', static_cast<char>(scan)});
  ++keys_;
}

void ScriptedKeys::idle(std::size_t polls) { script_.insert(script_.end(), polls, std::string{}); }

void ScriptedKeys::skipIdle() {
  while (!script_.empty() && script_.front().empty()) script_.pop_front();
}

std::string ScriptedKeys::handOut(std::string key) {
  if (onRequest) onRequest(key);
  return key;
}

std::string ScriptedKeys::pollKey() {
  if (!script_.empty() && script_.front().empty()) {
    script_.pop_front();
    return handOut({});
  }
  if (script_.empty()) throw KeysExhausted{};
  std::string key = std::move(script_.front());
  script_.pop_front();
  // Popped and counted before handOut, so onRequest already sees the reduced remaining().
  --keys_;
  return handOut(std::move(key));
}

std::string ScriptedKeys::waitKey() {
  skipIdle();
  return pollKey();
}

// Drops idle polls but leaves the key itself for the next pollKey or waitKey.
void ScriptedKeys::awaitKey() {
  skipIdle();
  if (script_.empty()) throw KeysExhausted{};
}

}  // namespace readout
