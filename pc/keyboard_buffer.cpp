/*
 * Hands keystrokes from one thread to another through a deque under a mutex: push and close change
 * the state, release the lock and then notify, while take and waitReady sleep until there is a key
 * or the buffer is closed.
 */
#include "pc/keyboard_buffer.h"

namespace pc {

bool KeyboardBuffer::push(std::uint8_t code, std::uint8_t scan) {
  {
    std::lock_guard lock(mutex_);
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back({true, code, scan});
  }
  arrived_.notify_all();
  return true;
}

void KeyboardBuffer::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  arrived_.notify_all();
}

machine_services::KeyStroke KeyboardBuffer::take() {
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [this] { return !keys_.empty() || closed_; });
  // Keys queued before closing still come out first; after them every call gives Escape, since
  // closed_ is never reset.
  if (keys_.empty()) return {.available = true, .code = 0x1B, .scan = 0x01};  // Escape
  const machine_services::KeyStroke key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyboardBuffer::waitReady() {
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [this] { return !keys_.empty() || closed_; });
}

bool KeyboardBuffer::ready() const {
  std::lock_guard lock(mutex_);
  return !keys_.empty() || closed_;
}

machine_services::KeyStroke KeyboardBuffer::peek() const {
  std::lock_guard lock(mutex_);
  if (keys_.empty()) return {};
  return keys_.front();
}

}  // namespace pc
