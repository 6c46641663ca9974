#pragma once
// A key source that plays back a script: for tests and benchmarks.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "readout/console/key_source.h"

namespace readout {

class ScriptedKeys : public KeySource {
 public:
  // Each byte becomes one key: "\r" is Enter, "\x1b" Escape, "\b" Backspace.
  void type(std::string_view chars);
  // A key without a character code: 0 and the scan code.
  void press(std::uint8_t scan);
  // `polls` calls of pollKey that find no key waiting; waitKey and awaitKey pass over them.
  void idle(std::size_t polls = 1);
  // Keys still to come (idle polls not counted).
  std::size_t remaining() const { return keys_; }

  // Called whenever pollKey or waitKey hands out a key or an idle poll ("" for the latter), so
  // a benchmark can time the work between one key and the next request.
  std::function<void(const std::string&)> onRequest;

  // All three throw KeysExhausted once the script has no keys left: a script never has "no key
  // yet", so this ends a scripted session instead of hanging it.
  std::string pollKey() override;
  std::string waitKey() override;
  void awaitKey() override;

 private:
  void skipIdle();
  std::string handOut(std::string key);

  std::deque<std::string> script_;  // an empty entry is one idle poll
  std::size_t keys_ = 0;
};

}  // namespace readout
