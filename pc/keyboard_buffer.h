#pragma once
// The BIOS keyboard buffer: 15 keystrokes, filled by the presenter's thread, emptied by the
// program. It has its own lock, because the timer-tick handler looks at it too.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "machine_services/machine_services.h"

namespace pc {

class KeyboardBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // False when the buffer is full (the key is lost, as the BIOS would beep).
  bool push(std::uint8_t code, std::uint8_t scan);
  // After closing, a wait on an empty buffer gives Escape at once.
  void close();
  // Whether take() would return at once: a key is there, or the buffer is closed.
  bool ready() const;
  // Waits until ready() holds.
  void waitReady();
  // Takes the next key, waiting for one; Escape when empty and closed.
  machine_services::KeyStroke take();
  // The next key without taking it; not available when empty.
  machine_services::KeyStroke peek() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<machine_services::KeyStroke> keys_;
  bool closed_ = false;
};

}  // namespace pc
