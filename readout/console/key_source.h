#pragma once
// Where keys come from: the terminal, or a script in the tests.
#include <string>

namespace readout {

// A key is 1 character (its code), or 2 for a key without a character code: 0 and the scan code.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // The pending key, or empty text when none waits. Returns at once.
  virtual std::string pollKey() = 0;
  // Blocks until a key arrives, without spinning.
  virtual std::string waitKey() = 0;
  // Blocks until a key is available, without taking it.
  virtual void awaitKey() = 0;
};

// Thrown by a key source that has no more keys to give (the end of a test's script, or standard
// input closed): the program cannot go on and ends where it stands.
struct KeysExhausted {};

}  // namespace readout
