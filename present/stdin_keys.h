#pragma once
// Keys from standard input, one byte a key, for runs without a window. A thread of its own reads
// them; at the end of the input the key source is closed.
#include <functional>
#include <thread>

#include <termios.h>

#include "present/pc_keys.h"

namespace present {

class InputKeyReader {
 public:
  // `pushKey` gets each key as it is read; `closeKeys` is called once at the end of the input (or
  // a read error). When `fd` is a terminal it is put into character-at-a-time mode without echo
  // for the reader's lifetime (signals from Ctrl+C still work).
  InputKeyReader(int fd, std::function<void(PcKey)> pushKey, std::function<void()> closeKeys);
  ~InputKeyReader();  // stops the thread and restores the terminal

  InputKeyReader(const InputKeyReader&) = delete;
  InputKeyReader& operator=(const InputKeyReader&) = delete;

 private:
  void run();

  int fd_;
  std::function<void(PcKey)> pushKey_;
  std::function<void()> closeKeys_;
  int stopPipe_[2] = {-1, -1};
  bool terminalChanged_ = false;
  struct termios savedTerminal_ {};
  std::thread thread_;
};

}  // namespace present
